// Untrusted documents: entities, external references, nesting that could
// exhaust the stack, and the caller's locale.

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SkinParserTestSupport.h"
#include "TestSupport/ScopedLocale.h"
#include "TestSupport/TempFolder.h"

namespace SkinParserTest {
namespace {

using SkinParserSafetyTest = SkinParserFixture;

// Notices whether anything opens the FIFO for reading while it watches.
class CFifoWatch {
 public:
  // The FIFO is created before the thread starts, so the thread's open never runs ahead of it. The
  // thread then polls about once a millisecond until it is told to stop.
  explicit CFifoWatch(std::string path) : m_path(std::move(path)) {
    EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0);
    m_thread = std::thread([this] {
      while (!m_stop) {
        // Succeeds only while a reader has the FIFO open; the data written
        // then lets a blocked reader go on.
        const int descriptor = open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing fails while nobody reads the FIFO, so a negative
        // descriptor is the normal case and simply means trying again.
        if (descriptor >= 0) {
          m_opened = true;
          (void)!write(descriptor, "<!ENTITY x 'y'>", 15);
          close(descriptor);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  // The thread uses the members, so it must have ended before they are destroyed. Destroying a
  // std::thread that has not been joined would also terminate the program.
  ~CFifoWatch() {
    m_stop = true;
    m_thread.join();
  }
  bool Opened() const { return m_opened; }

 private:
  std::string m_path;
  // Both flags are shared between the test's thread and the watching one, hence atomic. m_opened
  // is never reset, so even a brief reader stays noticed.
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_opened{false};
  std::thread m_thread;
};

// a0 holds ten letters and each later entity names the one before it ten times, so a1 stands for
// 100 letters and a9 for 10,000,000,000.
TEST_F(SkinParserSafetyTest, EntityBombsDoNotExpand) {
  std::string document = "<?xml version='1.0'?><!DOCTYPE _ [<!ENTITY a0 'aaaaaaaaaa'>";
  for (int i = 1; i < 10; ++i) {
    document += "<!ENTITY a" + std::to_string(i) + " '";
    for (int j = 0; j < 10; ++j) document += "&a" + std::to_string(i - 1) + ";";
    document += "'>";
  }
  document += "]><_><X v='&a9;'/></_>";
  Record("X");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(Parse(document));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  // The attribute value has to be expanded before X can start, so its handler must not have run.
  EXPECT_TRUE(events.empty());
  const std::vector<std::string> errors = Messages("E: ");
  ASSERT_EQ(errors.size(), 1u);
  // Tells a stop at the expansion limit from a failure for some other reason, such as a syntax
  // error.
  EXPECT_NE(errors[0].find("entity expansions"), std::string::npos) << errors[0];
}

TEST_F(SkinParserSafetyTest, ExternalDTDsAndEntitiesAreNeverOpened) {
  TempFolder folder;
  CFifoWatch dtd(folder / "external.dtd");
  CFifoWatch entity(folder / "entity.xml");
  Record("X");
  // An external DTD is passed over and the document still succeeds, whereas using an external
  // entity in the content, as below, fails the parse.
  EXPECT_TRUE(Parse("<?xml version='1.0'?><!DOCTYPE _ SYSTEM '" + folder / "external.dtd" + "'><_><X/></_>"));
  EXPECT_FALSE(Parse("<?xml version='1.0'?><!DOCTYPE _ [<!ENTITY e SYSTEM '" + folder / "entity.xml" +
                     "'>]><_><X>&e;</X></_>"));
  EXPECT_FALSE(dtd.Opened());
  EXPECT_FALSE(entity.Opened());
  // Predefined and character references are plain text.
  events.clear();
  EXPECT_TRUE(Parse("<_><X v='a &lt; b &amp;&#65;'/></_>"));
  // The "&" that comes from &amp; is plain text and does not join the characters after it into a
  // new reference.
  EXPECT_EQ(events, (std::vector<std::string>{"+X(v=a < b &A)", "-X"}));
}

TEST_F(SkinParserSafetyTest, ResultsDoNotDependOnTheCallersLocale) {
  Record("X");
  // 1/4+1 gives 1.25, whose decimal point would become a comma in a German locale. The count 1.5*2
  // gives 3, so index runs over -1, 0 and 1, and three starts with three ends make the six events.
  const std::string document =
      "<_><VARIABLE id='v' formula='1/4+1'/><REPEAT count='1.5*2' start='-1'><X v='$v$' i='$index$'/></REPEAT></_>";
  ASSERT_TRUE(Parse(document));
  const std::vector<std::string> expected = events;
  ASSERT_EQ(expected.size(), 6u);
  EXPECT_EQ(expected[0], "+X(i=-1,v=1.25)");

  ScopedLocale german("de_DE.UTF-8");
  ASSERT_TRUE(german.Active());
  // Copied into a string, because later setlocale calls may overwrite the text that the returned
  // pointer refers to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  // A null argument only asks for the thread's locale and changes nothing.
  const locale_t threadLocale = uselocale(static_cast<locale_t>(nullptr));
  events.clear();
  std::string numberInHandler;
  parser.AddStartElementHandler("N", new CFunctionStartHandler([&](const auto&) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    numberInHandler = buffer;
    return true;
  }));
  // Cuts off the four characters of the closing tag to put N in front of it. N records no event,
  // so the list must equal the first run's.
  ASSERT_TRUE(Parse(document.substr(0, document.size() - 4) + "<N/></_>"));
  EXPECT_EQ(events, expected);
  // Handlers run in the "C" locale; the caller's is back afterwards.
  EXPECT_EQ(numberInHandler, "0.5");
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
  EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), threadLocale);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
  // Shows that the German locale really is in force here, without which the checks above would
  // prove little.
  EXPECT_EQ(std::string(buffer), "0,5");
}

// Runs the work on a thread with a small stack, as hosts may give.
void RunWithStack(size_t size, const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, size);
  pthread_t thread;
  // The thread gets its own copy of the function on the heap and deletes it after the call.
  auto* call = new std::function<void()>(work);
  ASSERT_EQ(pthread_create(&thread, &attributes,
                           [](void* argument) -> void* {
                             auto* function = static_cast<std::function<void()>*>(argument);
                             (*function)();
                             delete function;
                             return nullptr;
                           },
                           call),
            0);
  pthread_attr_destroy(&attributes);
  // Waits for the work to end, since it may refer to the caller's local variables and the caller
  // reads its results next.
  pthread_join(thread, nullptr);
}

TEST_F(SkinParserSafetyTest, NestingStopsBeforeTheStackRunsOut) {
  // Each template calls the next: as deep as the document is long.
  std::string document = "<_>";
  // T0 calls T1 and so on up to T5000, which alone holds X. The document itself is flat, and the
  // depth arises only when T0 is played.
  const int chain = 5000;
  for (int i = 0; i < chain; ++i)
    document += "<TEMPLATE id='T" + std::to_string(i) + "'><T" + std::to_string(i + 1) + "/></TEMPLATE>";
  document += "<TEMPLATE id='T" + std::to_string(chain) + "'><X/></TEMPLATE><T0/></_>";
  Record("X");
  // Starts as true, so that a false afterwards can only come from the parse.
  bool result = true;
  RunWithStack(2 * 1024 * 1024, [&] { result = Parse(document); });
  EXPECT_FALSE(result);
  // X stands at the very end of the chain, so an empty list shows that playing stopped before
  // reaching it.
  EXPECT_TRUE(events.empty());
  const std::vector<std::string> errors = Messages("E: ");
  // One message in all, although many templates are still open when the limit is met.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(": nested too deeply (templates, repeats and includes inside each other)"),
            std::string::npos)
      << errors[0];
}

TEST_F(SkinParserSafetyTest, DeepBodiesAreRecordedOnlyToABoundedDepth) {
  std::string body;
  for (int i = 0; i < 300; ++i) body += "<X>";
  for (int i = 0; i < 300; ++i) body += "</X>";
  int handled = 0;
  parser.AddStartElementHandler("X", new CFunctionStartHandler([&](const auto&) {
    ++handled;
    return true;
  }));
  // TEMPLATE and REPEAT each record the body for themselves, so it is cut twice and reported
  // twice. Of the 300 levels 256 are kept, and one call plus one repetition give 512 starts.
  EXPECT_FALSE(Parse("<_><TEMPLATE id='T'>" + body + "</TEMPLATE><T/><REPEAT count='1'>" + body + "</REPEAT></_>"));
  EXPECT_EQ(handled, 2 * Vexlo::AppEngine::CTemplateNode::kMaxDepth);
  EXPECT_EQ(Messages("E: "),
            (std::vector<std::string>{
                "X: nested too deeply to be recorded (more than 256 levels), left out with its content",
                "X: nested too deeply to be recorded (more than 256 levels), left out with its content"}));
}

TEST_F(SkinParserSafetyTest, AParserDoesNotReadTwoDocumentsAtOnce) {
  bool nested = true;
  // Starts as true, so the check below proves that the inner call was made and refused.
  parser.AddStartElementHandler("X", new CFunctionStartHandler([&](const auto&) {
    nested = parser.ParseString("<_/>");
    return true;
  }));
  // The handler does not pass the inner refusal on, so the outer document is read to its end and
  // succeeds.
  EXPECT_TRUE(Parse("<_><X/></_>"));
  EXPECT_FALSE(nested);
  EXPECT_EQ(Messages("E: "),
            std::vector<std::string>{"A document cannot be read while the same parser reads another one"});
}

}  // namespace
}  // namespace SkinParserTest
