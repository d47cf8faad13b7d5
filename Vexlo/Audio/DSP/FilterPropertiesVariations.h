#pragma once
// The plug-in framework's block values: it writes every input change into the
// end set, starts each block with BeginBlock and ends it with Apply, after
// which the end values are the start values of the next block.
//
// Strings, curves, surfaces and custom properties move between the sets by
// reference. A value that a replacement on the audio thread lets go of for
// the last time (the defaults of ResetFromFilter, the first time the writer
// replaces them) is not destroyed there: it waits until the release thread
// calls ReleaseRetiredValues, beside its purge of the capture factories.

#include "Vexlo/Audio/DSP/FilterProperties.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsInterface.h"

namespace Vexlo::Audio::DSP {

class CFilterPropertiesVariations : public IConstFilterPropertiesVariations {
 public:
  CFilterPropertiesVariations();
  CFilterPropertiesVariations(const CFilterPropertiesVariations&) = delete;
  CFilterPropertiesVariations& operator=(const CFilterPropertiesVariations&) = delete;
  ~CFilterPropertiesVariations() override;

  // Sizes both sets for the filter (values kept) and prepares the storage of
  // variationSets entries (at least one) per kind, so that BeginBlock and
  // Apply never allocate.
  void Initialize(const CFilterInputInfos& infos, int32_t variationSets);
  template <FilterWithInputInfos TFilter>
  void Initialize(const TFilter& filter, int32_t variationSets) {
    Initialize(CFilterInputInfos::Of(filter), variationSets);
  }

  // Both sets take the filter's defaults; only the start set has them marked
  // changed.
  void ResetFromFilter(const CFilterInputInfos& infos, int32_t variationSets);
  template <FilterWithInputInfos TFilter>
  void ResetFromFilter(const TFilter& filter, int32_t variationSets) {
    ResetFromFilter(CFilterInputInfos::Of(filter), variationSets);
  }

  // Audio thread, before the block: fills the variation entries.
  void BeginBlock(int32_t sampleCount);
  // Audio thread, after the block: the end values become the start values,
  // every flag is cleared and the entries are emptied. A counted item that
  // the end set replaced is let go of here, never destroyed.
  void Apply();

  // Set-up thread: both sets let go of their counted items, and so does
  // what waits for the release thread.
  void ReleaseValues();
  // Release thread (or set-up): destroys the values that the audio thread
  // let go of for the last time. Answers how many went.
  int32_t ReleaseRetiredValues();

  const IConstFilterProperties& GetStartValues() const override;
  const IConstFilterProperties& GetEndValues() const override;
  const Containers::IConstVector<Containers::IConstValueVector<double>>& GetVariations(
      int32_t kind) const override;

  // Where the writer puts the block's changes, setting their flags.
  CFilterProperties& GetEndValues();

 private:
  using TVariationList =
      CoreUtilities::TDynamicCollection<CDynamicParamsValues, Containers::IConstValueVector<double>,
                                        Containers::IConstVector<Containers::IConstValueVector<double>>>;

  void PrepareLists(const CFilterInputInfos& infos, int32_t variationSets);
  void EmptyLists();
  void ReserveRetirement(const CFilterInputInfos& infos);

  // Declared first, destroyed last: the sets hand their items to it.
  CRetiredValues retired_;
  CFilterProperties first_;
  CFilterProperties second_;
  CFilterProperties* start_;
  CFilterProperties* end_;
  TVariationList variations_[kInputKindCount];
  // Whether BeginBlock filled entries that Apply has not emptied yet.
  bool listsFilled_ = false;
};

}  // namespace Vexlo::Audio::DSP
