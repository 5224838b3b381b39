// Reading the screen-saver password option: the registry read in every shape the value can take, and how
// its text becomes PasswordEnabled.
#include "HostTestSupport.h"

#include <string>
#include <vector>

using hosttest::HostTest;

namespace {

// The number behind HKEY_CURRENT_USER: ReadRegistryString takes its root as a 32-bit number while
// the simulated registry takes an HKEY, so both must name the same root or every stored row would
// read as missing.
const uint32_t kCurrentUser = 0x80000001;
const char kDesktopKey[] = "Control Panel\\Desktop";
const char kOptionName[] = "ScreenSaveUsePassword";

// A REG_SZ as the system stores it: the characters and the terminating zero.
std::vector<BYTE> Sz(const std::string& text) {
    std::vector<BYTE> bytes(text.begin(), text.end());
    // Even an empty text yields one byte here, which keeps the "empty string" row apart from "no
    // bytes at all".
    bytes.push_back(0);
    return bytes;
}

// The bytes without a terminating zero.
std::vector<BYTE> Raw(const std::string& text) {
    return std::vector<BYTE>(text.begin(), text.end());
}

// Lowest byte first, as Windows stores a REG_DWORD: 1234 is 0x04D2 and becomes D2 04 00 00.
std::vector<BYTE> Dword(uint32_t value) {
    return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

// One row serves both table tests, so text and passwordEnabled must agree: "2.5" goes to the even
// 2, "40000" stops at 32767. With present false, type and data are not used.
struct OptionCase {
    const char* name;
    bool present;
    DWORD type;
    std::vector<BYTE> data;
    std::string text;        // what ReadRegistryString returns
    int16_t passwordEnabled; // what Main makes of it
};

const std::vector<OptionCase>& OptionCases() {
    // Built on the first call and shared by both tests. The last two rows sit on either side of
    // the buffer's limit: 253 zeros, "1" and the terminating zero make 255 bytes, and one more
    // zero digit makes 256, which reads as empty text. A REG_DWORD reads as decimal text of at
    // least three digits, hence "001" for 1.
    static const std::vector<OptionCase> cases = {
        {"string 1", true, REG_SZ, Sz("1"), "1", 1},
        {"string 0", true, REG_SZ, Sz("0"), "0", 0},
        {"blank then 1", true, REG_SZ, Sz(" 1"), " 1", 1},
        {"1x", true, REG_SZ, Sz("1x"), "1x", 1},
        {"x", true, REG_SZ, Sz("x"), "x", 0},
        {"0.5 rounds to even 0", true, REG_SZ, Sz("0.5"), "0.5", 0},
        {"1.5 rounds to even 2", true, REG_SZ, Sz("1.5"), "1.5", 2},
        {"2.5 rounds to even 2", true, REG_SZ, Sz("2.5"), "2.5", 2},
        {"negative", true, REG_SZ, Sz("-1"), "-1", -1},
        {"beyond 16 bits stays on", true, REG_SZ, Sz("40000"), "40000", INT16_MAX},
        {"hexadecimal", true, REG_SZ, Sz("&H10"), "&H10", 16},
        {"missing", false, REG_SZ, {}, "", 0},
        {"empty string", true, REG_SZ, Sz(""), "", 0},
        {"no bytes at all", true, REG_SZ, {}, "", 0},
        {"string without its zero loses its last character", true, REG_SZ, Raw("12"), "1", 1},
        {"single byte without its zero reads empty", true, REG_SZ, Raw("1"), "", 0},
        {"binary loses its last byte alike", true, REG_BINARY, Raw("12"), "1", 1},
        {"dword 1", true, REG_DWORD, Dword(1), "001", 1},
        {"dword 0", true, REG_DWORD, Dword(0), "000", 0},
        {"dword 1234", true, REG_DWORD, Dword(1234), "1234", 1234},
        {"dword is unsigned", true, REG_DWORD, Dword(0xFFFFFFFF), "4294967295", INT16_MAX},
        {"255 bytes fit", true, REG_SZ, Sz(std::string(253, '0') + "1"), std::string(253, '0') + "1", 1},
        {"256 bytes do not", true, REG_SZ, Sz(std::string(254, '0') + "1"), "", 0},
    };
    return cases;
}

void StoreOption(const OptionCase& c) {
    if (c.present) {
        sim::SetRegistryValue(HKEY_CURRENT_USER, kDesktopKey, kOptionName, c.type, c.data);
    }
}

} // namespace

TEST_F(HostTest, RegistryReadGivesTheValueAsTextAndClosesTheKey) {
    for (const OptionCase& c : OptionCases()) {
        SCOPED_TRACE(c.name);
        // The "missing" row stores nothing, so it needs the value of the row before it gone.
        sim::Reset();
        StoreOption(c);
        EXPECT_EQ(Module1::ReadRegistryString(kCurrentUser, kDesktopKey, kOptionName), c.text);
        // Checked for every row, so the key must also be closed when the value is absent or too
        // long.
        EXPECT_EQ(sim::OpenRegistryKeys(), 0);
    }
}

TEST_F(HostTest, MainTurnsTheOptionTextIntoPasswordEnabled) {
    for (const OptionCase& c : OptionCases()) {
        SCOPED_TRACE(c.name);
        // State outlives a call of Main; without this a row could pass on the number left by the
        // one before.
        Module1::ResetForTests();
        sim::Reset();
        StoreOption(c);
        sim::SetCommandLine(L"/c");
        Module1::Main();
        EXPECT_EQ(Module1::State.PasswordEnabled, c.passwordEnabled);
    }
}

TEST_F(HostTest, RegistryReadAsksForTheValueWithA255ByteBuffer) {
    sim::SetRegistryValue(HKEY_CURRENT_USER, kDesktopKey, kOptionName, REG_SZ, Sz("1"));
    // The result is dropped because only the recorded calls matter here.
    Module1::ReadRegistryString(kCurrentUser, kDesktopKey, kOptionName);

    std::vector<sim::Call> opens = sim::CallsNamed("RegOpenKeyExA");
    // An ASSERT, since opens[0] must exist for the checks that follow.
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].args,
              (std::vector<intptr_t>{reinterpret_cast<intptr_t>(HKEY_CURRENT_USER), 0, KEY_READ}));
    EXPECT_EQ(opens[0].texts, std::vector<std::wstring>{L"Control Panel\\Desktop"});
    std::vector<sim::Call> queries = sim::CallsNamed("RegQueryValueExA");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].args[1], 255);
    EXPECT_EQ(queries[0].texts, std::vector<std::wstring>{L"ScreenSaveUsePassword"});
    EXPECT_EQ(sim::CallsNamed("RegCloseKey").size(), 1u);
}

TEST_F(HostTest, RegistryReadOfAMissingKeyLeavesNothingOpen) {
    EXPECT_EQ(Module1::ReadRegistryString(kCurrentUser, "Control Panel\\Nowhere", kOptionName), "");
    EXPECT_EQ(sim::OpenRegistryKeys(), 0);
    // With no key opened there is no handle to query, so the read must stop after the failed open.
    EXPECT_TRUE(sim::CallsNamed("RegQueryValueExA").empty());
}

TEST_F(HostTest, RegistryReadTakesOnlyThePredefinedRootKeys) {
    struct RootCase {
        uint32_t root;
        bool predefined;
    };
    // Both ends of the accepted range and their outer neighbours, then the extremes 0 and
    // 0xFFFFFFFF.
    const RootCase cases[] = {
        {0x80000000, true}, // HKEY_CLASSES_ROOT
        {0x80000006, true}, // HKEY_DYN_DATA
        {0x7FFFFFFF, false}, {0x80000007, false}, {0, false}, {0xFFFFFFFF, false},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.root);
        sim::Reset();
        // Going through LONG extends the sign on 64-bit builds, as the Windows headers do for
        // their root keys: 0x80000006 becomes 0xFFFFFFFF80000006.
        HKEY root = (HKEY)(ULONG_PTR)(LONG)c.root;
        // Stored under refused roots as well, so that empty text there comes from the refusal and
        // not from a missing value.
        sim::SetRegistryValue(root, "Software\\Test", "Value", REG_SZ, Sz("7"));
        EXPECT_EQ(Module1::ReadRegistryString(c.root, "Software\\Test", "Value"), c.predefined ? "7" : "");
        if (!c.predefined) {
            // A refused root must be turned away before the registry is called at all.
            EXPECT_EQ(sim::RegistryCallCount(), 0);
        }
        EXPECT_EQ(sim::OpenRegistryKeys(), 0);
    }
}
