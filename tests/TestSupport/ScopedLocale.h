#pragma once
// Sets the process locale for one test, as a host calling setlocale would,
// and restores it afterwards. scripts/bootstrap installs de_DE.UTF-8, so a
// missing locale is a set-up fault and fails the test.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) {
    const char* current = std::setlocale(LC_ALL, nullptr);
    previous_ = current ? current : "C";
    active_ = std::setlocale(LC_ALL, name) != nullptr;
    if (!active_) ADD_FAILURE() << "locale " << name << " is not installed";
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  bool Active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};
