#pragma once

#include <QSlider>
#include <functional>

namespace pv {

// A slider that can refuse a press before it moves. During a run every change is refused with a
// box; a press on the track would otherwise repeat its step while the button is down, and the
// box takes the button's release, so the refusals would never end.
class StepSlider : public QSlider {
  public:
    using QSlider::QSlider;

    // Asked at each press: true when the press is refused (and the refusal shown).
    void setPressRefusal(std::function<bool()> refuses) { refuses_ = std::move(refuses); }

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::function<bool()> refuses_;
};

}  // namespace pv
