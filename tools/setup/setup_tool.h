#pragma once
// The ks-setup program: ks-setup [--home DIR] [--bin DIR] [--courses DIR], or a web classroom:
// ks-setup --classroom DIR [--bin DIR] [--courses DIR] [--passphrase-file FILE]
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string_view>

namespace ks::setup {

// What the program says of its command line when it is wrong, and with --help.
inline constexpr std::string_view SETUP_TOOL_USAGE =
    "usage: ks-setup [--home DIR] [--bin DIR] [--courses DIR]\n"
    "  Makes the machine folder DIR (default: $KESTRUNE_HOME, else ~/.local/share/kestrune):\n"
    "  drives A and B, A/KSMENU.EXE, A/KSPLAY.EXE, A/KSREP.EXE, A/KSAUTH.EXE and A/KSPREP.EXE\n"
    "  linked to ksmenu, ksplay, ksrep, ksauth and ksprep of the --bin folder (default: the\n"
    "  folder ks-setup is in), the course in the --courses folder copied onto B (default: the sample course\n"
    "  installed with ks-setup, or courses/ beside it in a build folder). A machine folder\n"
    "  that exists is kept as it is; only a missing or broken program link is made again.\n"
    "usage: ks-setup --classroom DIR [--bin DIR] [--courses DIR] [--passphrase-file FILE]\n"
    "  Makes the web classroom DIR that ks-web serves: classroom.conf, course/ (the course),\n"
    "  machine/ (each student's machine is made from it) and students/. The class passphrase\n"
    "  is the first line of FILE; without --passphrase-file one is made up and printed once.\n"
    "  A classroom that exists is kept; with --passphrase-file its passphrase is replaced.\n";

// Where the sample course is installed, from the folder above bin/.
inline constexpr std::string_view INSTALLED_COURSE = "share/kestrune/courses";
// The sample course that came with the programs in the folder: installed, or of a build folder.
std::filesystem::path sampleCourseBeside(const std::filesystem::path& programs);

// args are the words after the program's name. Returns the exit status: 0 done (the machine
// made or kept), 1 the machine folder could not be made, 2 the command line was wrong.
int runSetupTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ks::setup
