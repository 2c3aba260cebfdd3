#include "engine/log/log_record.h"

#include <gtest/gtest.h>

#include "qov/qov.h"

namespace qov {
namespace {

std::string Line(const LogRecord& record) {
    return LogRecordFormat(record, "20261224", "09:05");
}

TEST(LogLines, HaveFixedColumnsAndReadBack) {
    const std::string line = Line({.type = LogType::CopyEnd, .error = QovResult::IoError, .exError = 5, .text = " a"});
    EXPECT_EQ(line, "20261224,09:05,   80,         5,COPY END  , a" + std::string(158, ' ') + "\r\n");

    const auto record = LogRecordParse(line);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->text, " a");
    EXPECT_EQ(LogRecordReport(*record),
              "Action : Copy End. Error : I/O Error. Error code : 80. Extended error code : 5.");
}

TEST(LogLines, WhatIsTooLongIsCut) {
    const std::string line = Line({0, LogType::Set, QovResult{123456}, 0xFFFFFFFF, std::string(160, 'x') + 'y'});
    EXPECT_EQ(line.substr(14), ",12345,4294967295,SET       ," + std::string(160, 'x') + "\r\n");
}

TEST(LogLines, APeersTextCannotForgeALine) {
    const std::string line = Line({.type = LogType::WriteName, .text = "a\r\nb\x1A\xE4"});
    EXPECT_EQ(LogRecordParse(line)->text, "a  b \xE4");
}

TEST(LogLines, UnknownTagsAndCodes) {
    std::string line = Line({.type = LogType::Copy});
    EXPECT_FALSE(LogRecordParse(line.substr(0, 36)));
    EXPECT_FALSE(LogRecordParse(line.replace(32, 4, "copy")));
    EXPECT_FALSE(LogRecordParse(""));
    EXPECT_STREQ(QovErrorString(32), "Internal error");
    EXPECT_STREQ(QovErrorString(0x11), "Command not supported by host");
}

}  // namespace
}  // namespace qov
