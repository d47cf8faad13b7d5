#pragma once
// A command around a lambda, counting its own destruction, for tests of
// everything that runs or destroys commands.

#include <atomic>
#include <functional>
#include <utility>

#include "Vexlo/Core/Command.h"

namespace TestSupport {

class CFunctionCommand : public Vexlo::Core::ICommand {
 public:
  explicit CFunctionCommand(std::function<void()> function = {},
                            std::atomic<int>* destroyed = nullptr)
      : function_(std::move(function)), destroyed_(destroyed) {}
  ~CFunctionCommand() override {
    if (destroyed_) ++*destroyed_;
  }
  void Execute() override {
    if (function_) function_();
  }

 private:
  std::function<void()> function_;
  std::atomic<int>* destroyed_;
};

}  // namespace TestSupport
