# Two entry points for a fresh Debian machine:
#   make run   - install what the build needs, build the two plug-ins and
#                the render tool in Release, render through the instrument
#   make test  - install, build with ASan+UBSan, run every test
#   make install - build the plug-ins in Release, copy them and their data
#                folders to ~/.vst
#   make bench - build every benchmark in Release, run the plug-ins' host
#                benchmark
#   make tsan  - the threads, message loops and timers under ThreadSanitizer
.PHONY: run install test bootstrap release release-configure bench asan tsan clean

JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
ASAN_DIR := build/asan
TSAN_DIR := build/tsan

bootstrap:
	bash scripts/bootstrap

# Both sanitizer builds and the release build compile in unity batches
# (cmake/UnityBuild.cmake): a cold build spends most of its time parsing the
# same headers again.
UNITY := -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16

# The release build makes only what `make run` and `make install` use: the
# two plug-ins and the render tool. Tests stay with `make test`, benchmarks
# with `make bench`.
RELEASE_TARGETS := QXBraidmontSynthVST QXBraidmontVST vexlo_render
release-configure: bootstrap
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(UNITY)

release: release-configure
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target $(RELEASE_TARGETS)

# The main job: a host loads the instrument, a state chunk puts MaFreeverb in
# slot 0, two seconds of a sine pass through it into a WAV file under build/.
SYNTH_PLUGIN := $(RELEASE_DIR)/plugins/QX Braidmont Synth VST.so
EFFECT_PLUGIN := $(RELEASE_DIR)/plugins/QX Braidmont VST.so
RENDER_WAV := build/braidmont-render.wav
run: release
	$(RELEASE_DIR)/tools/VSTRender/vexlo_render "$(SYNTH_PLUGIN)" /usr/lib/vst/MaFreeverb-vst.so $(RENDER_WAV)
	@echo "Plug-ins built:"
	@echo "  $(SYNTH_PLUGIN)"
	@echo "  $(EFFECT_PLUGIN)"

# Every benchmark (each runs its kernel beside a plain reference and prints
# the ratios), then the host benchmark of the built plug-ins: the grid
# through the instrument's VST 2 entry against the same plug-ins chained
# directly.
bench: release-configure
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target vexlo_benchmarks $(RELEASE_TARGETS)
	$(RELEASE_DIR)/benchmarks/PluginHostBenchmark "$(SYNTH_PLUGIN)"

# Linux hosts look for VST 2 plug-ins in ~/.vst.
install: release
	mkdir -p "$(HOME)/.vst"
	cp "$(SYNTH_PLUGIN)" "$(EFFECT_PLUGIN)" "$(HOME)/.vst/"
	cp -r "$(RELEASE_DIR)/plugins/QX Braidmont Synth VST data" "$(RELEASE_DIR)/plugins/QX Braidmont VST data" "$(HOME)/.vst/"

# The sanitizer build is built cold on every CI run, and most of its time
# goes to optimising and describing test code: it runs unoptimised, keeps
# line tables only (-g1: every report still names file and line) and leaves
# the benchmarks to `make bench`. ThreadSanitizer stays at -O1 (below).
asan: bootstrap
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DVEXLO_SANITIZE=ON -DVEXLO_BUILD_BENCHMARKS=OFF $(UNITY) \
	      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1"
	cmake --build $(ASAN_DIR) -j $(JOBS)

test: asan
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	ctest --test-dir $(ASAN_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# An executable that cannot even list its tests counts as a failure here too.
# The threads, message loops and timers under ThreadSanitizer, optimised
# (races show at -O1 as in a release) with line tables only, which every
# report needs and which cost a fraction of full debug info to build.
tsan: bootstrap
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DVEXLO_TSAN=ON -DVEXLO_BUILD_BENCHMARKS=OFF $(UNITY) -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
	cmake --build $(TSAN_DIR) -j $(JOBS) --target test_core test_captureproxies test_testsupport test_pluginhost test_audiodsp test_appengine test_plugin test_gui test_skinui test_vstplugin test_effectedition test_slotgrid test_script
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS) \
	      --no-tests=error -R '\.(MessageLoop|MessageLoopThread|Timer|TimerSerializer|TimerCommandAdapter|ThreadInvokerSerializer|TimerWithThreadSynchronization|ThreadedTimer|TimerProxies|MultiThreadProxy|ThreadSafeFactories|AllocationCounter|VSTMIDIOutputThreads|VST3ParameterTimer|AUEventThreads|LatencyGrowth|VariationsRealTime|SkinParserThreads|ModelSharingThreads|PluginThreads|PluginIdle|PluginModel|PluginModelFiles|PluginsPath|MIDICCProcessing|X11RunLoop|X11ThreadInvoker|X11Clipboard|Clipboard|VSTPluginThreads|VSTProcessor|HostedVSTThreads|VST3ParameterThreads|HostAudioThread|GridThreads|SkinWidgetThreads|SkinScriptThreads|SkinGUIThreads)Test$$|\.MTEventProvider$$|\.LISTING_FAILED$$'

clean:
	rm -rf build
