// The about dialog's buttons and the web-page call behind CmdWebsite.
#include "HostTestSupport.h"
#include "host/Form2.h"

#include <string>
#include <vector>

using hosttest::ExitCodeOf;
using hosttest::HostTest;

namespace {

// Widens character by character, which is right only for ASCII text.
std::wstring Wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

} // namespace

// Each click hands the maker's address to the default program, with the default verb and shown normally.
TEST_F(HostTest, EachWebsiteClickOpensTheAddressAgainAndTheDialogStays) {
    Form2 about;
    about.Show();
    Form2* dialog = &about;

    for (int click = 1; click <= 2; ++click) {
        EXPECT_FALSE(ExitCodeOf([&] { dialog->CmdWebsite_Click(); }).has_value());
        // The call log grows over the whole test, so its length must equal the number of clicks so
        // far.
        std::vector<sim::Call> calls = sim::CallsNamed("ShellExecuteA");
        ASSERT_EQ(calls.size(), static_cast<size_t>(click));
        // The numbers are the owner window, here none, and the show command; the texts are verb,
        // file, parameters and folder.
        EXPECT_EQ(calls.back().args, (std::vector<intptr_t>{0, SW_SHOWNORMAL}));
        EXPECT_EQ(calls.back().texts, (std::vector<std::wstring>{L"", Wide(QUILLOW_WEB_ADDRESS), L"", L""}));
        EXPECT_TRUE(dialog->Visible());
    }
}

TEST_F(HostTest, CloseEndsTheProgramWhenTheDialogIsShownOnItsOwn) {
    Form2 about;
    about.Show();

    std::optional<UINT> exitCode = ExitCodeOf([&] { about.CmdClose_Click(); });

    // ASSERT, because reading an empty optional in the next line would be undefined.
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0u);
}

TEST_F(HostTest, CloseOfTheModalDialogReturnsToItsOwner) {
    Form2 about;
    // In the test ShowModal comes back with the dialog still open, so the click can follow as a
    // separate step.
    about.ShowModal(nullptr);
    ASSERT_TRUE(about.Visible());

    std::optional<UINT> exitCode = ExitCodeOf([&] { about.CmdClose_Click(); });

    // Unlike the dialog shown on its own, the modal one only hides: no exit code, and the program
    // goes on.
    EXPECT_FALSE(exitCode.has_value());
    EXPECT_FALSE(about.Visible());
}

TEST_F(HostTest, TheSettingsRequestChangesNothingOfTheSystem) {
    sim::SetCommandLine(L"/c");
    Module1::Main();
    EXPECT_TRUE(sim::CallsNamed("ShowCursor").empty());
    EXPECT_TRUE(sim::CallsNamed("SetWindowPos").empty());
    EXPECT_TRUE(sim::CallsNamed("PwdChangePasswordA").empty());
    EXPECT_EQ(Module1::SaverForm(), nullptr);
    // The settings dialog is open at this point but nobody has confirmed it, so the registry must
    // be untouched.
    EXPECT_TRUE(sim::CallsNamed("RegCreateKeyExA").empty()) << "nothing is saved before OK";
    EXPECT_TRUE(sim::CallsNamed("RegSetValueExA").empty());
}
