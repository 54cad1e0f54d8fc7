// The marker state machine, code by code, against the marker order of
// ISO/IEC 15444-1 (Table A.2: which markers may stand in the main header,
// the tile-part headers and the tile data).

#include <Kavrel/Essence/JPEG2000/Markers.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace Kavrel::Essence::JPEG2000;

// Runs checkMarker over the 256 codes from each state in the table and checks both its result and
// the state it leaves behind. A code in move must be accepted and change the state, a code in stay
// must be accepted without a change, and a code in neither must be refused with the state
// untouched. The later tests pin a few of these cases by name and cover state values that have no
// row here.
TEST(JPEG2000CheckMarker, AcceptsExactlyTheMarkersOfEachState)
{
    struct Expected
    {
        std::set<int> stay;
        std::map<int, JPEG2k_STATE> move;
    };
    std::map<JPEG2k_STATE, Expected> const table = {
        {STATE_EXPECT_SOC, {{}, {{0x4F, STATE_EXPECT_SIZ}}}},
        {STATE_EXPECT_SIZ, {{}, {{0x51, STATE_MAIN_HEADER}}}},
        {STATE_MAIN_HEADER,
         {{0x52, 0x53, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x55, 0x57, 0x63, 0x64}, {{0x90, STATE_FIRST_TILE_PART_HEADER}}}},
        {STATE_FIRST_TILE_PART_HEADER,
         {{0x52, 0x53, 0x5C, 0x5D, 0x5E, 0x5F, 0x61, 0x58, 0x64, 0x90},
          {{0x93, STATE_FIRST_TILE_DATA}, {0xD9, STATE_EXPECT_SOC}}}},
        {STATE_FIRST_TILE_DATA, {{0x91, 0x92}, {{0x90, STATE_TILE_PART_HEADER}, {0xD9, STATE_EXPECT_SOC}}}},
        {STATE_TILE_PART_HEADER, {{0x5F, 0x61, 0x58, 0x64, 0x90}, {{0x93, STATE_TILE_DATA}}}},
        {STATE_TILE_DATA, {{0x91, 0x92}, {{0x90, STATE_TILE_PART_HEADER}, {0xD9, STATE_EXPECT_SOC}}}},
    };
    for (auto const& row : table)
        for (int code = 0; code < 256; ++code)
        {
            SCOPED_TRACE("state " + std::to_string(row.first) + " code " + std::to_string(code));
            // checkMarker updates its first argument, so each code starts from a fresh copy;
            // otherwise one accepted code would shift the state for the codes after it.
            JPEG2k_STATE state = row.first;
            bool const accepted = checkMarker(state, static_cast<Kavrel::Platform::UInt8>(code));
            auto const move = row.second.move.find(code);
            if (move != row.second.move.end())
            {
                EXPECT_TRUE(accepted);
                EXPECT_EQ(state, move->second);
            }
            else
            {
                // Covers kept and refused codes together: 0x64 in the main header gives true, 0x51
                // gives false, and neither may move the state.
                EXPECT_EQ(accepted, row.second.stay.count(code) == 1);
                EXPECT_EQ(state, row.first);
            }
        }
}

TEST(JPEG2000CheckMarker, NamedCases)
{
    JPEG2k_STATE state = STATE_MAIN_HEADER;
    EXPECT_FALSE(checkMarker(state, MARKER_SIZ));
    EXPECT_EQ(state, STATE_MAIN_HEADER);
    // 0x52 is accepted in the first tile-part header but refused in the later ones.
    state = STATE_TILE_PART_HEADER;
    EXPECT_FALSE(checkMarker(state, MARKER_COD));
    EXPECT_EQ(state, STATE_TILE_PART_HEADER);
    state = STATE_TILE_DATA;
    EXPECT_TRUE(checkMarker(state, MARKER_SOP));
    EXPECT_EQ(state, STATE_TILE_DATA);
}

TEST(JPEG2000CheckMarker, AStateOutsideTheMachineIsAnInternalError)
{
    for (unsigned value : {7u, 9u, 0xFFFFFFFFu})
    {
        JPEG2k_STATE state = static_cast<JPEG2k_STATE>(value);
        try
        {
            checkMarker(state, MARKER_SOC);
            ADD_FAILURE() << "no exception";
        }
        catch (Kavrel::Exceptions::Assertion const& e)
        {
            EXPECT_EQ(std::wstring(e.message()), L"JPEG2000: invalid state.");
        }
        // Reached after the catch as well, so it shows that the throw left the caller's state as
        // it was.
        EXPECT_EQ(static_cast<unsigned>(state), value);
    }
}
