// file:// URLs read without libcurl answer as libcurl answered them (the cases below were checked
// against it; a folder, a device and a FIFO are refused where it read them), and libcurl itself is found only when an http or https fetch needs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "../services/TempFolder.h"
#include "platform/cloud/CurlLibrary.h"
#include "platform/cloud/FileFetch.h"

namespace pawpath::test {
namespace {

using Kind = HttpResult::Kind;

// One URL and the whole answer expected for it. Both url and error go through WithDir(), because
// the folder's path is known only once the test runs.
struct FileCase {
    const char* name;
    const char* url;  // {dir} stands for the test's folder, an absolute path
    Kind kind;
    const char* body;   // the answer's body, or nullptr when only its size matters
    std::size_t size;   // of the body
    const char* error;  // {dir} as above
};
// GoogleTest finds this overload by argument type and shows the case's name in a failure, instead
// of the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

// The text libcurl gives for CURLE_URL_MALFORMAT; the last test in this file compares it with the
// installed library, so the two cannot drift apart unnoticed.
constexpr const char* kMalformed = "URL using bad/illegal format or missing URL";
// 25 bytes long, the size that the successful cases below expect.
constexpr const char* kSettings = R"({"time_appear_title": 20})";

// The path is decoded to find the file but reported as it was written: %20 opens the folder "a b",
// while the errors still say a%20b. Dot segments are worked out on the text alone, so none/.. is
// fine although there is no folder "none".
const FileCase kCases[] = {
    {"PlainPath", "file://{dir}/a%20b/x.json", Kind::Response, kSettings, 25, ""},
    {"Localhost", "file://localhost{dir}/a%20b/x.json", Kind::Response, kSettings, 25, ""},
    {"LoopbackAddress", "file://127.0.0.1{dir}/a%20b/x.json", Kind::Response, kSettings, 25, ""},
    {"HostInAnyCase", "file://LocalHost{dir}/a%20b/x.json", Kind::Response, kSettings, 25, ""},
    {"SchemeInAnyCase", "FILE://{dir}/a%20b/x.json", Kind::Response, kSettings, 25, ""},
    {"QueryAndFragmentLeftOut", "file://{dir}/a%20b/x.json?v=2#top", Kind::Response, kSettings, 25, ""},
    {"DotSegmentsWorkedOutFromTheUrl", "file://{dir}/none/../a%20b/./x.json", Kind::Response, kSettings, 25, ""},
    {"EncodedUtf8Name", "file://{dir}/%C3%A9.json", Kind::Response, "{}", 2, ""},
    // Only a regular file: a folder, a device or a FIFO (which would block for ever) is refused.
    {"DirectoryIsRefused", "file://{dir}/a%20b", Kind::Failed, "", 0, "{dir}/a%20b is a folder, not a file"},
    {"DeviceIsRefused", "file:///dev/zero", Kind::Failed, "", 0, "/dev/zero is not a regular file"},
    {"FifoIsRefusedAtOnce", "file://{dir}/settings.fifo", Kind::Failed, "", 0, "{dir}/settings.fifo is not a regular file"},
    {"ExactlyTheLimit", "file://{dir}/limit.json", Kind::Response, nullptr, 64 * 1024, ""},
    {"OverTheLimit", "file://{dir}/over.json", Kind::TooLarge, "", 0, "larger than 65536 bytes"},
    {"Missing", "file://{dir}/missing.json", Kind::Failed, "", 0, "Couldn't open file {dir}/missing.json"},
    {"BrokenEscapeStaysAsWritten", "file://{dir}/a%2", Kind::Failed, "", 0, "Couldn't open file {dir}/a%2"},
    {"FileTakenForAFolder", "file://{dir}/a%20b/x.json/", Kind::Failed, "", 0,
     "Couldn't open file {dir}/a%20b/x.json/"},
    {"OtherHost", "file://elsewhere{dir}/a%20b/x.json", Kind::Failed, "", 0, kMalformed},
    {"HostWithPort", "file://localhost:80{dir}/a%20b/x.json", Kind::Failed, "", 0, kMalformed},
    {"NoPath", "file://localhost", Kind::Failed, "", 0, kMalformed},
    {"Space", "file://{dir}/a b/x.json", Kind::Failed, "", 0, kMalformed},
    {"EncodedNul", "file://{dir}/a%20b/x.json%00", Kind::Failed, "", 0, kMalformed},
};

// Replaces every {dir}, searching from the start each time; this ends only because the folder's
// path does not contain {dir} itself. The 5 is the length of that mark.
std::string WithDir(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

class FileFetch : public ::testing::TestWithParam<FileCase> {
protected:
    // Runs before each case, in a folder of its own. limit.json has exactly 65536 bytes and
    // over.json one more, so the two cases sit on either side of the limit.
    void SetUp() override {
        std::filesystem::create_directory(folder / "a b");
        testing::WriteBytes(folder / "a b" / "x.json", kSettings);
        // The two UTF-8 bytes that %C3%A9 decodes to.
        testing::WriteBytes(folder / "\xC3\xA9.json", "{}");
        testing::WriteBytes(folder / "limit.json", std::string(64 * 1024, 'x'));
        testing::WriteBytes(folder / "over.json", std::string(64 * 1024 + 1, 'x'));
        ASSERT_EQ(::mkfifo((folder / "settings.fifo").c_str(), 0600), 0);
    }
    testing::TempFolder folder;
};

TEST_P(FileFetch, AnswersAsLibcurlDid) {
    const FileCase& c = GetParam();
    const std::string dir = folder.Path().string();
    HttpRequest request;
    request.url = WithDir(c.url, dir);
    // FetchFile() is meant for URLs that pass this check, so a case that fails it stops here.
    ASSERT_TRUE(IsFileUrl(request.url));
    const HttpResult r = FetchFile(request);
    EXPECT_EQ(r.kind, c.kind);
    // A file has no HTTP status: a successful read reports 200, and a refused or failed one 0.
    EXPECT_EQ(r.status, c.kind == Kind::Response ? 200 : 0);
    EXPECT_EQ(r.body.size(), c.size);
    // The limit case gives no body, so a mismatch does not print 64 KB of text; its size is
    // checked above.
    if (c.body) {
        EXPECT_EQ(r.body, c.body);
    }
    EXPECT_EQ(r.error, WithDir(c.error, dir));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FileFetch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The scheme counts in any case, but both slashes are needed: file:/x is not taken as a file URL.
TEST(FileFetchUrl, OnlyFileUrlsAreReadWithoutLibcurl) {
    EXPECT_TRUE(IsFileUrl("file:///x"));
    EXPECT_TRUE(IsFileUrl("File://localhost/x"));
    EXPECT_FALSE(IsFileUrl("http://127.0.0.1/x"));
    EXPECT_FALSE(IsFileUrl("https://127.0.0.1/x"));
    EXPECT_FALSE(IsFileUrl("file:/x"));
}

TEST(CurlLibrary, AMissingLibraryIsNamedAndTheInstalledOneHasEveryFunction) {
    std::string error;
    EXPECT_FALSE(CurlLibrary::Open("libpawpath-no-such-curl.so.4", error));
    // Only the fixed opening and the library's name are looked for, because the rest of the
    // message may differ between systems.
    EXPECT_NE(error.find("libcurl could not be loaded: "), std::string::npos) << error;
    EXPECT_NE(error.find("libpawpath-no-such-curl.so.4"), std::string::npos) << error;

    error.clear();
    const CurlLibrary* curl = CurlLibrary::Get(error);
    ASSERT_NE(curl, nullptr) << error;
    // The functions are looked up at run time, so a missing one would show as a null pointer here
    // and not as a link error.
    EXPECT_TRUE(curl->easy_init && curl->easy_setopt && curl->easy_perform && curl->easy_getinfo &&
                curl->easy_cleanup && curl->easy_strerror);
    EXPECT_STREQ(curl->easy_strerror(CURLE_URL_MALFORMAT), kMalformed);
}

}  // namespace
}  // namespace pawpath::test
