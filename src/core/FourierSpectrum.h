#pragma once
// Real discrete Fourier transform of power-of-two length and the Fourier amplitude spectrum.
//   forward:  X[k] = (1/N) * sum_n x[n] * exp(-2*pi*i*k*n/N)
//   backward: y[n] = sum_k Y[k] * exp(+2*pi*i*k*n/N), real part only (Y conjugate-even)
#include <complex>
#include <cstddef>
#include <vector>

// Length of the zero-padded sequence: N itself when N is a power of two, 0 or 1, otherwise the
// next power of two above N.
std::size_t FftPaddedLength(std::size_t n);

// The transform set-up for one length and its complex buffer. Creating and destroying the set-up
// is safe from any thread; one workspace is used by one thread at a time.
class CFftWorkspace {
public:
    // Sets up the forward (scale 1/length) and backward (scale 1) transforms of the given length.
    explicit CFftWorkspace(std::size_t length);
    ~CFftWorkspace();
    CFftWorkspace(const CFftWorkspace&) = delete;
    CFftWorkspace& operator=(const CFftWorkspace&) = delete;

    std::size_t Length() const { return m_length; }

    // After FftForward: X[0..length-1], X[length-k] = conj(X[k]).
    std::vector<std::complex<double>> m_buffer;

private:
    friend void FftForward(CFftWorkspace&, const std::vector<double>&);
    friend void FftBackward(CFftWorkspace&, std::vector<std::complex<double>>&);

    std::size_t m_length = 0;
    double* m_real = nullptr;
    std::complex<double>* m_half = nullptr; // length/2 + 1 values
    void* m_forward = nullptr;
    void* m_backward = nullptr;
};

// Transforms the (already padded) samples forward: the workspace buffer is replaced by the full
// spectrum X[0..length-1]. Throws std::invalid_argument when the sample count is not the length.
void FftForward(CFftWorkspace& workspace, const std::vector<double>& samples);

// Transforms the conjugate-even spectrum Y[0..length-1] backward in place: entry n becomes (y[n], 0).
// Throws std::invalid_argument when the entry count is not the length.
void FftBackward(CFftWorkspace& workspace, std::vector<std::complex<double>>& spectrum);

// Fourier amplitude spectrum (gal*s) against period (s, descending) of the samples (gal) padded
// with zeros to FftPaddedLength(N): N'/2 points at the periods N'*dt/k, k = 1..N'/2.
void CalcFourierSpectrum(const std::vector<double>& samples, std::vector<double>& periods_out,
                         std::vector<double>& amplitudes_out, double dt);
