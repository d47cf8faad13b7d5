#pragma once
// The per-block operations over streams and channel sets. They run on the
// audio thread: nothing here allocates, locks or fails.
//
// n is the block's sample count. Where a destination is written sample by
// sample, a stride-0 destination takes one sample and any other at most n,
// never more than its own sample count; a source is never read beyond its
// own sample count (the rest reads as zeros), and a source without a buffer
// reads as zeros. Silent sources are skipped, and a destination that covers
// exactly the block is flagged silent rather than filled with zeros.

#include "Vexlo/Audio/DSP/AudioStream.h"

namespace Vexlo::Audio::DSP {

using ConstAudioStreams = Containers::IConstVector<IAudioStream>;
using AudioStreams = Containers::IVector<IAudioStream>;

// Results that become subnormal are flushed to +0 when the gain is below 1,
// so that decaying signals do not fall into slow subnormal arithmetic.
void ApplyGainToStream(IAudioStream& stream, int n, float gain);
void ApplyGainToStreams(AudioStreams& streams, int n, float gain);

// Adds source channel i into destination channel i; further destinations get
// the last source channel. Silent sources leave their destination untouched.
void AddStreamSets(const ConstAudioStreams& src, AudioStreams& dst, int n);

// A copy onto the same memory changes nothing, not even the silent flag.
void CopyStream(const IAudioStream& src, IAudioStream& dst, int n);
// Further destinations get the last source channel; nothing happens when
// either set is empty.
void CopyStreamSets(const ConstAudioStreams& src, AudioStreams& dst, int n);
// Further destinations (all of them for an empty source set) are silenced.
void CopyStreamSetsSilenceRest(const ConstAudioStreams& src, AudioStreams& dst, int n);

// Flags a block-sized stream silent; otherwise zeroes its first n samples,
// which leaves it not silent since only part of it was cleared.
void SilenceStreamBlock(IAudioStream& stream, int n);
// Zeroes every sample and flags the stream silent.
void SilenceStream(IAudioStream& stream);
void SilenceStreams(AudioStreams& streams);

// Whether the address ranges from first to last sample intersect; streams
// interleaved in one buffer therefore overlap.
bool StreamsOverlap(const IAudioStream& a, const IAudioStream& b);

// Linear crossfade out = dry + (wet - dry) * r, r starting at *ramp for every
// channel and moving by step after each sample, clamped to 0..1 (NaN gives
// 0). *ramp receives the final value. Output channel i reads dry and wet
// channel i, or the last one of a smaller set; maxChannels >= 0 limits the
// output channels. Answers whether the fade is still under way (final value
// strictly between 0 and 1). Both dry and wet need at least one channel.
bool CrossfadeStreams(const ConstAudioStreams& dry, const ConstAudioStreams& wet,
                      AudioStreams& out, int n, float* ramp, int maxChannels, float step);

}  // namespace Vexlo::Audio::DSP
