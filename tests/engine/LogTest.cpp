/*
 * Checks that a log line reaches the capture, the file and the sinks, and that secrets are masked
 * on the way. The log is shared by the whole process, so a test that sets a file, a sink or
 * secrets takes them back before it ends. Files are read only after logging to them has stopped.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;
using engine::redact;

TEST(Log, CaptureAndFileGetEveryLevel) {
  const auto path = std::filesystem::temp_directory_path() / "wildshift_log_test.log";
  std::filesystem::remove(path);
  LogCapture capture;
  ASSERT_TRUE(Log::setFile(path));
  Log::setConsoleEnabled(false);
  Log::info("hello");
  Log::warning("careful");
  Log::error("broken");
  // An empty path ends logging to the file, so its text can be read back below.
  Log::setFile({});
  Log::setConsoleEnabled(true);

  EXPECT_EQ(capture.count(LogLevel::info, "hello"), 1);
  EXPECT_EQ(capture.count(LogLevel::warning, "careful"), 1);
  EXPECT_EQ(capture.count(LogLevel::error, "broken"), 1);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(" info hello\n"), std::string::npos);
  EXPECT_NE(text.str().find(" warning careful\n"), std::string::npos);
  EXPECT_NE(text.str().find(" error broken\n"), std::string::npos);
}

TEST(Log, RedactHidesSecretsAndTheUserInfoOfUrls) {
  // The two secrets overlap in "hunter22-b": the first covers "hunter22", the second "ter22-b".
  // Overlapping or touching matches become one mark, so no tail such as "-b" is left showing.
  const std::vector<std::string> secrets{"hunter22", "ter22-b"};
  const struct {
    const char* text;
    const char* redacted;
  } cases[] = {
      {"login hunter22 ok", "login [redacted] ok"},
      {"hunter22hunter22, hunter22-b", "[redacted], [redacted]"},
      {"https://player:pw@example.com/x", "https://[redacted]@example.com/x"},
      {"ftp://token@host and http://a:b@h:8080?q",
       "ftp://[redacted]@host and http://[redacted]@h:8080?q"},
      {"https://example.com/a@b \"x://@y\"", "https://example.com/a@b \"x://@y\""},
      {"mail a@b.com, see http://example.com", "mail a@b.com, see http://example.com"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(redact(c.text, secrets), c.redacted) << c.text;
}

// The call site writes the secret in the clear; the console, the file, the captures and the sinks
// all get the masked line, for as long as the secret is registered.
TEST(Log, EveryLineIsMaskedBeforeItGoesAnywhere) {
  TempFolder folder;
  const auto file = folder.path() / "wildshift.log";
  ASSERT_TRUE(Log::setFile(file));
  std::vector<std::string> sunk;
  const int sink = Log::addSink([&](LogLevel, std::string_view line) { sunk.emplace_back(line); });
  // Only the address of this variable matters: it names whose secrets are set, and the same
  // address with an empty list withdraws them.
  const int owner = 0;
  Log::setSecrets(&owner, {"p@ss word"});
  LogCapture capture;
  // The secret appears twice, once as it is and once percent-encoded, with %40 for the @ and %20
  // for the space. Both forms must be masked.
  Log::error("careless: password p@ss word, in a link https://x.example/?pw=p%40ss%20word");
  Log::setSecrets(&owner, {});
  Log::info("after: p@ss word");
  Log::removeSink(sink);
  Log::setFile({});

  const std::string masked =
      "careless: password [redacted], in a link https://x.example/?pw=[redacted]";
  // The capture began after the secret was registered and stays until the end, so it holds exactly
  // these two lines.
  ASSERT_EQ(capture.entries().size(), 2u);
  EXPECT_EQ(capture.entries()[0].message, masked);
  EXPECT_EQ(capture.entries()[1].message, "after: p@ss word") << "the owner took its secrets back";
  ASSERT_EQ(sunk.size(), 2u);
  EXPECT_EQ(sunk[0], masked);
  std::ifstream in(file);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_NE(written.str().find(masked), std::string::npos) << written.str();
  EXPECT_EQ(written.str().find("p%40ss"), std::string::npos) << written.str();
}
