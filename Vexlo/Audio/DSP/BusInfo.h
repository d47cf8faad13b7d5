#pragma once
// A bus: a named run of consecutive channels of one direction of an I/O
// configuration.

#include "Vexlo/DataModel/ObjectInfo.h"

namespace Vexlo::Audio::DSP {

class IBusInfo : public virtual DataModel::IConstObjectInfo {
 public:
  // Index of the bus's first channel among the configuration's channels of
  // its direction.
  virtual int GetFirstChannel() const = 0;
  virtual int GetChannelCount() const = 0;
};

class CBusInfo : public DataModel::CObjectInfo, public virtual IBusInfo {
 public:
  explicit CBusInfo(const char* name = "", int firstChannel = 0, int channelCount = 0,
                    const char* description = nullptr);
  CBusInfo(const CBusInfo& other);
  CBusInfo& operator=(const CBusInfo& other);

  // Texts and channels, then one notification, so that listeners see the
  // whole new bus.
  virtual void SetFrom(const IBusInfo& other);
  int GetFirstChannel() const override { return firstChannel_; }
  int GetChannelCount() const override { return channelCount_; }

  void SetFirstChannel(int firstChannel) { firstChannel_ = firstChannel; }
  void SetChannelCount(int channelCount) { channelCount_ = channelCount; }

 private:
  int firstChannel_;
  int channelCount_;
};

}  // namespace Vexlo::Audio::DSP
