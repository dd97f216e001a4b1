// A timer: no widget, a real timer that fires the model's while it is enabled with an interval.
#include <QTimer>

#include "gui/control_adapter.h"

namespace vm::gui {
namespace {

class TimerAdapter : public ControlAdapter {
 public:
  TimerAdapter(forms::Timer& timer, const AdapterContext& context)
      : ControlAdapter(timer, context), timer_(timer), clock_(new QTimer(this)) {
    forms::Timer* t = &timer;
    connect(clock_, &QTimer::timeout, this, context.barrier.guard([t] { t->fire(); }));
  }

  void sync(forms::Prop) override {
    if (timer_.enabled() && timer_.interval() > 0) {
      if (!clock_->isActive() || clock_->interval() != timer_.interval()) clock_->start(timer_.interval());
    } else {
      clock_->stop();
    }
  }

 private:
  forms::Timer& timer_;
  QTimer* clock_;
};

}  // namespace

std::unique_ptr<ControlAdapter> MakeTimerAdapter(forms::Timer& timer, const AdapterContext& context) {
  return std::make_unique<TimerAdapter>(timer, context);
}

}  // namespace vm::gui
