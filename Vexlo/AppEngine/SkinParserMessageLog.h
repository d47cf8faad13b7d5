#pragma once
// The log through which the skin parser and its recorders report: it passes
// messages on to the parser's user, at most a bounded number per parse, so
// that a document repeating one mistake many thousand times (in a REPEAT or
// a template) cannot flood the load's log and its report.

#include <cstdint>

#include "Vexlo/Core/IMessageLog.h"

namespace Vexlo::AppEngine {

class CSkinParserMessageLog : public Core::IMessageLog {
 public:
  static constexpr uint32_t kMaxMessagesPerParse = 10000;

  // The target (not owned) may be null: nothing is reported then.
  explicit CSkinParserMessageLog(Core::IMessageLog* target) : m_target(target) {}

  Core::IMessageLog* GetTarget() const { return m_target; }
  // A parse begins: the count starts again.
  void Restart() { m_passed = 0; }

  void AddMessage(int32_t type, const char* text, uint32_t level) override;
  // Passed on whatever came before: for the few messages that a parse logs
  // once at most, such as the one that says why it stopped playing.
  void AddMessageBeyondLimit(int32_t type, const char* text) {
    if (m_target) m_target->AddMessage(type, text, 0);
  }
  void Clear() override;
  void RemoveMessages(int32_t type) override;
  uint32_t GetCount() const override;
  uint32_t GetMessagesCount(int32_t type) const override;

 private:
  Core::IMessageLog* m_target;
  uint32_t m_passed = 0;
};

}  // namespace Vexlo::AppEngine
