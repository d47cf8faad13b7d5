#pragma once

namespace Vexlo::Core {

// A read-only block of bytes handed out by its holder; the bytes stay valid
// for as long as the buffer object lives.
class IConstBuffer {
 public:
  virtual const void* GetData() const = 0;
  virtual int GetSize() const = 0;
  virtual ~IConstBuffer() = default;
};

}  // namespace Vexlo::Core
