#pragma once

#include <memory>

namespace pv {

// Measures 16-bit mono audio as broadcasters and podcast shelves do (EBU R 128, with
// libebur128): the integrated loudness in LUFS and the true peak in dB below full scale.
class LoudnessMeter {
  public:
    explicit LoudnessMeter(int sampleRate);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    void add(const short* samples, long count);
    // Minus infinity for silence or nothing added.
    double integratedLufs() const;
    double truePeakDb() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pv
