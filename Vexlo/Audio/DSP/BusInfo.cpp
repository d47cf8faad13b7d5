/*
 * Builds, copies and assigns the description of a bus; assignment runs through SetFrom, so it
 * notifies listeners, while the constructors here only fill in the members.
 */
#include "Vexlo/Audio/DSP/BusInfo.h"

namespace Vexlo::Audio::DSP {

CBusInfo::CBusInfo(const char* name, int firstChannel, int channelCount, const char* description)
    : CObjectInfo(name, description), firstChannel_(firstChannel), channelCount_(channelCount) {}

CBusInfo::CBusInfo(const CBusInfo& other)
    : IConstObjectInfo(),
      IObjectInfo(),
      IBusInfo(),
      CObjectInfo(other),
      firstChannel_(other.firstChannel_),
      channelCount_(other.channelCount_) {}

CBusInfo& CBusInfo::operator=(const CBusInfo& other) {
  // Assigning a bus to itself returns before SetFrom, so nothing is copied and no notification
  // goes out.
  if (&other != this) SetFrom(other);
  return *this;
}

void CBusInfo::SetFrom(const IBusInfo& other) {
  CopyTextsFrom(other);
  firstChannel_ = other.GetFirstChannel();
  channelCount_ = other.GetChannelCount();
  NotifyChanged();
}

}  // namespace Vexlo::Audio::DSP
