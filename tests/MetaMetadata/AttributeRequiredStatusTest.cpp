/*
 * Checks the two-way mapping between required statuses and their texts, and the lifetime of the
 * table behind instance(). One array of rows drives the numeric values and both directions of
 * conversion, while failing lookups are judged by the message of the NotFound they throw. The last
 * test shuts the library down, so a table pointer must not be carried from one test to another.
 */
#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/Initializer.h>
#include <Kavrel/MetaMetadata/AttributeRequiredStatus.h>

#include "ByteFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace Kavrel;
using MetaMetadata::AttributeRequiredStatus;

namespace
{

struct StatusRow
{
    AttributeRequiredStatus::Status status;
    int value;
    wchar_t const* text;
};

// The numbers are spelled out, so reordering the enumerators makes a check fail.
StatusRow const statusRows[] = {{AttributeRequiredStatus::STATUS_REQUIRED, 0, L"Req"},
                                {AttributeRequiredStatus::STATUS_ENCODER_REQUIRED, 1, L"E/req"},
                                {AttributeRequiredStatus::STATUS_DECODER_REQUIRED, 2, L"D/req"},
                                {AttributeRequiredStatus::STATUS_BEST_EFFORT, 3, L"B.Effort"},
                                {AttributeRequiredStatus::STATUS_OPTIONAL, 4, L"Opt"}};

} // namespace

TEST(AttributeRequiredStatus, EveryStatusHasItsText)
{
    AttributeRequiredStatus const* table = AttributeRequiredStatus::instance();
    for (StatusRow const& row : statusRows)
    {
        EXPECT_EQ(row.value, static_cast<int>(row.status));
        EXPECT_EQ(std::wstring(row.text), table->statusToString(row.status));
        EXPECT_EQ(row.status, table->stringToStatus(row.text));
    }
}

TEST(AttributeRequiredStatus, OnlyTheExactTextIsKnown)
{
    AttributeRequiredStatus const* table = AttributeRequiredStatus::instance();
    // Letter case, outer blanks and longer spellings make a text unknown: "E/Req" misses "E/req"
    // by one letter. The message repeats the rejected text unchanged.
    for (wchar_t const* text : {L"b.effort", L"Req ", L" Req", L"", L"Required", L"E/Req"})
        EXPECT_EQ(std::wstring(L"StatusNotFound: ") + text,
                  ByteFixtures::messageOf<Exceptions::NotFound>([&] { table->stringToStatus(text); }));
    // A null text must be reported like an unknown one, with nothing after the prefix.
    EXPECT_EQ(L"StatusNotFound: ",
              ByteFixtures::messageOf<Exceptions::NotFound>([&] { table->stringToStatus(nullptr); }));
}

TEST(AttributeRequiredStatus, AValueOutsideTheTableThrowsNotFound)
{
    AttributeRequiredStatus const* table = AttributeRequiredStatus::instance();
    // 5 is the first value after STATUS_OPTIONAL. The message holds the number in decimal, as in
    // "StatusNotFound: 7".
    for (int value : {7, 5})
        EXPECT_EQ(L"StatusNotFound: " + std::to_wstring(value), ByteFixtures::messageOf<Exceptions::NotFound>([&] {
                      table->statusToString(static_cast<AttributeRequiredStatus::Status>(value));
                  }));
}

TEST(AttributeRequiredStatus, OneTableUntilShutdown)
{
    AttributeRequiredStatus* first = AttributeRequiredStatus::instance();
    EXPECT_EQ(first, AttributeRequiredStatus::instance());
    wchar_t const* text = first->statusToString(AttributeRequiredStatus::STATUS_BEST_EFFORT);
    EXPECT_EQ(text, first->statusToString(AttributeRequiredStatus::STATUS_BEST_EFFORT));
    // From here on first and text must not be used. Comparing second with first would prove
    // nothing, as an allocator may hand out a freed address again.
    Initializer::shutdown();
    // A new table, filled again.
    AttributeRequiredStatus* second = AttributeRequiredStatus::instance();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second, AttributeRequiredStatus::instance());
    EXPECT_EQ(AttributeRequiredStatus::STATUS_OPTIONAL, second->stringToStatus(L"Opt"));
    EXPECT_EQ(std::wstring(L"D/req"), second->statusToString(AttributeRequiredStatus::STATUS_DECODER_REQUIRED));
}
