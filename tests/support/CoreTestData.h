#pragma once
// Inputs of the numerical tests: the El Centro record (in gal) and reproducible random waveforms.
#include <charconv>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace coretest {

// The N-S El Centro record in gal (the file holds g), time step 0.02 s.
inline constexpr double kElCentroDt = 0.02;

inline std::vector<double> LoadElCentroGal()
{
    std::ifstream in(TORVA_TESTDATA_DIR "/elcentro_ns_1940.dat");
    std::vector<double> samples;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            double g = 0.0;
            const auto result = std::from_chars(word.data(), word.data() + word.size(), g);
            if (result.ec == std::errc())
                samples.push_back(g * 980.665);
        }
    }
    return samples;
}

// Uniform samples in [-amplitude, amplitude], the same for the same seed.
inline std::vector<double> RandomWave(std::size_t n, unsigned seed, double amplitude = 100.0)
{
    std::mt19937_64 engine(seed);
    std::uniform_real_distribution<double> dist(-amplitude, amplitude);
    std::vector<double> samples(n);
    for (double& s : samples)
        s = dist(engine);
    return samples;
}

} // namespace coretest
