// The saver's files on Linux: the Windows asset folder stands for the data folder, and a saved picture
// lives in memory only.
#include "platform/linux/LinuxFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds a small installed tree in the temporary folder for each test and removes it afterwards,
// so nothing depends on what the machine has installed except where the system folder is allowed
// as an answer. The tests hand the folder from Exe to FindDataFolder, build a LinuxFiles from
// both, and then ask it for files by the Windows-style paths that Asset makes.
class LinuxFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's tree.
        m_root = fs::temp_directory_path() / ("quillow-x11-files-" + std::to_string(::getpid()));
        fs::create_directories(m_root / "libexec" / "xscreensaver");
        fs::create_directories(m_root / "share" / "quillow" / "150");
        std::ofstream(m_root / "share" / "quillow" / "logo.bmp") << "BM";
        std::ofstream(m_root / "share" / "quillow" / "150" / "logo.bmp") << "BM";
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string Exe() const { return (m_root / "libexec" / "xscreensaver").string(); }
    // Backslashes join the parts as the scene would write them, so "150\\logo.bmp" also tests that
    // a sub-folder's separator is turned round.
    std::wstring Asset(const std::wstring& name) const {
        return fs::path(Exe()).wstring() + L"\\zelvosoftware\\quillow\\" + name;
    }

    fs::path m_root;
};

TEST_F(LinuxFilesTest, TheAssetFolderOfTheSceneIsTheInstalledDataFolderSubFoldersIncluded) {
    const std::string data = lnx::LinuxFiles::FindDataFolder(Exe());
    // Compares the folders themselves and not their spelling, as the path found may be written
    // differently from the one built here.
    EXPECT_TRUE(fs::equivalent(data, m_root / "share" / "quillow")) << data;
    lnx::LinuxFiles files(Exe(), data);
    EXPECT_EQ(files.NativePath(Asset(L"logo.bmp")), data + "/logo.bmp");
    EXPECT_EQ(files.NativePath(Asset(L"150\\logo.bmp")), data + "/150/logo.bmp");
    EXPECT_EQ(files.FindFirstFileName(Asset(L"logo.bmp")), L"logo.bmp");
    // SetUp writes no such file, and an empty name is how a miss is reported.
    EXPECT_EQ(files.FindFirstFileName(Asset(L"clover.bmp")), L"");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(files.Read(Asset(L"150\\logo.bmp"), bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'B', 'M'}));
    // Paths outside the asset folder are left as they are.
    EXPECT_EQ(files.NativePath(L"/tmp/elsewhere\\x.bmp"), "/tmp/elsewhere/x.bmp");
}

TEST_F(LinuxFilesTest, ASavedPictureIsKeptInMemoryFoundByItsNameAndGoneWhenDeleted) {
    lnx::LinuxFiles files(Exe(), lnx::LinuxFiles::FindDataFolder(Exe()));
    const std::wstring path = Asset(L"background.bmp");
    soft::SoftSurface picture(2, 1, false);
    // Only the second pixel is set, so reading it back at (1, 0) shows that the picture's content
    // was kept and not just its name.
    picture.Set(1, 0, RGB(1, 2, 3));
    files.Keep(path, picture);

    EXPECT_EQ(files.FindFirstFileName(path), L"background.bmp");
    ASSERT_NE(files.Kept(path), nullptr);
    EXPECT_EQ(files.Kept(path)->At(1, 0), RGB(1, 2, 3));
    EXPECT_FALSE(fs::exists(m_root / "share" / "quillow" / "background.bmp")) << "a desktop picture on disk";

    EXPECT_TRUE(files.Forget(path));
    EXPECT_EQ(files.Kept(path), nullptr);
    EXPECT_EQ(files.FindFirstFileName(path), L"");
    // Nothing is left under that name after the first call, so the second reports false.
    EXPECT_FALSE(files.Forget(path));
}

TEST_F(LinuxFilesTest, WithoutAnInstalledDataFolderTheSystemOneIsTried) {
    fs::remove_all(m_root / "share");
    const std::string data = lnx::LinuxFiles::FindDataFolder(Exe());
    // Both answers accepted lie outside the share folder just removed: one is system-wide, the
    // other is below the program's own folder.
    EXPECT_TRUE(data == "/usr/share/quillow" || data == Exe() + "/share/quillow") << data;
}

} // namespace
