/*
 * Pins down the exact bytes of the log: the mark at the start, unpadded time stamps, a tab, UTF-8
 * text and CR LF. At sets the clock, a log call appends, and the result is read back from the file
 * or from LastLogLine. Tests that compare the whole file need a log that was just emptied, so they
 * cannot share one process run.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "kivrel.h"
#include "platform/test_seams.h"
#include "support/test_env.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// The year is fixed because stamps show only month, day and time.
void At(int month, int day, int hour, int minute, int second) {
  kv::platform::seams::SetLocalTime(
      kv::platform::LocalTime{2026, month, 0, day, hour, minute, second, 0});
}

TEST(Log, FileHoldsOnlyTheByteOrderMarkAfterLoad) {
  EXPECT_EQ(kvtest::ReadLogBytes(), kBom);
  EXPECT_TRUE(kv::LastLogLine().empty());
}

TEST(Log, LineBytesAndTimeStamps) {
  struct Case {
    int month, day, hour, minute, second;
    std::wstring message;
    std::string expected;  // bytes appended to the file
  };
  const Case cases[] = {
      {1, 7, 9, 5, 3, L"hello", "1/7 9:5:3\thello\r\n"},
      {12, 31, 23, 59, 59, L"", "12/31 23:59:59\t\r\n"},
      {3, 1, 16, 5, 9, L"Инициализация графики...",
       "3/1 16:5:9\t\xD0\x98\xD0\xBD\xD0\xB8\xD1\x86\xD0\xB8\xD0\xB0\xD0\xBB\xD0\xB8\xD0\xB7\xD0"
       "\xB0\xD1\x86\xD0\xB8\xD1\x8F \xD0\xB3\xD1\x80\xD0\xB0\xD1\x84\xD0\xB8\xD0\xBA\xD0\xB8..."
       "\r\n"},
      {2, 2, 0, 0, 0, L"one\ntwo", "2/2 0:0:0\tone\r\ntwo\r\n"},
  };
  // Grows with each case, so every pass also proves that earlier lines were left untouched.
  std::string expected = kBom;
  for (const Case& c : cases) {
    At(c.month, c.day, c.hour, c.minute, c.second);
    std::wstring message = c.message;
    kvLog(message.data());
    expected += c.expected;
    EXPECT_EQ(kvtest::ReadLogBytes(), expected);
  }
  // The line kept in memory has plain LF ends, while the file got CR LF for the same message.
  EXPECT_EQ(kv::LastLogLine(), L"2/2 0:0:0\tone\ntwo\n");
}

TEST(Log, SameSecondKeepsCallOrder) {
  At(5, 5, 5, 5, 5);
  kv::Log(L"first");
  kv::Log(L"second");
  EXPECT_EQ(kvtest::ReadLogBytes(), kBom + "5/5 5:5:5\tfirst\r\n5/5 5:5:5\tsecond\r\n");
}

TEST(Log, HugeAndNullMessagesAreHandledWhole) {
  At(1, 1, 1, 1, 1);
  // 1,048,576 letters of two UTF-8 bytes each, about 2 MiB in the file.
  std::wstring huge(1 << 20, L'ж');
  kvLog(huge.data());
  kvLog(nullptr);
  const std::vector<std::wstring> messages = kvtest::LogMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], huge);
  // A null message still writes a stamped line, with empty text.
  EXPECT_EQ(messages[1], L"");
}

TEST(Log, UnwritableFolderStillComposesTheLine) {
  std::filesystem::create_directory("kivrel.log.d");
  // The file has to go first, as a folder cannot be renamed over a regular file.
  std::filesystem::remove("kivrel.log");
  // A folder where the file should be: the file cannot be opened.
  std::filesystem::rename("kivrel.log.d", "kivrel.log");
  At(4, 4, 4, 4, 4);
  kv::Log(L"still here");
  EXPECT_EQ(kv::LastLogLine(), L"4/4 4:4:4\tstill here\n");
  // The failed open must not have replaced the folder with a file.
  EXPECT_TRUE(std::filesystem::is_directory("kivrel.log"));
}

}  // namespace
