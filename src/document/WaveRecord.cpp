/*
 * Builds a record with its second graph block at the defaults, resets either block on request, and
 * finds the extreme samples with one scan that takes the comparison as a parameter.
 */
#include "document/WaveRecord.h"

#include <cmath>
#include <limits>

namespace {

template <class Better>
void FindExtremeSample(const std::vector<double>& samples, double timeStep, Better better, double& value, double& time)
{
    value = std::numeric_limits<double>::quiet_NaN();
    time = 0.0;
    bool found = false;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const double s = samples[k];
        if (s == std::numeric_limits<double>::infinity())
            continue;
        // The first sample is taken by the flag, as comparing with the initial NaN is false.
        // Strict comparisons keep the earliest of equals: 1, 3, 3 at step 0.01 gives maximum 3 at
        // time 0.01.
        if (!found || better(s, value)) {
            value = s;
            time = static_cast<double>(k) * timeStep;
            found = true;
        }
    }
}

}  // namespace

CWaveRecord::CWaveRecord() : m_graphSettings2(MakeDefaultGraphSettings2()) {}

void CWaveRecord::SetDefaultGraphSettings() { ApplyDefaultAxisSettings(m_graphSettings); }

void CWaveRecord::SetDefaultGraphSettings2() { ApplyDefaultAxisSettings2(m_graphSettings2); }

void CWaveRecord::GetMaxSample(double& value, double& time) const
{
    FindExtremeSample(m_vecSamples, m_dTimeStep, [](double s, double v) { return s > v; }, value, time);
}

void CWaveRecord::GetMinSample(double& value, double& time) const
{
    FindExtremeSample(m_vecSamples, m_dTimeStep, [](double s, double v) { return s < v; }, value, time);
}
