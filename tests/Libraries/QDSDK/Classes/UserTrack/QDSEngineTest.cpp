// The trace storage engine on real files: chunk layout, upload packages, the
// alternation of the two trace files and the merge at shutdown.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <memory>

#include "TraceFileReader.h"
#include "Libraries/QDSDK/Classes/UserTrack/CQDFileImp.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDSEngine.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDString.h"
#include "Platform/Storage/TemporaryHome.h"

using namespace trace_test;

namespace {

Bytes testDictionary() {
    Bytes d(QDSEngine::kDictionarySize);
    for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t("||Page_dep=SYSTEM-2001"[i % 22]);
    return d;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

class TraceEngine : public ::testing::Test {
protected:
    TemporaryHome home;
    Bytes dictionary = testDictionary();
    std::string mainPath = home.path() + "/usertrack";
    std::string backPath = mainPath + ".back";
    std::unique_ptr<QDSEngine> engine;

    void start() {
        engine = std::make_unique<QDSEngine>();
        ASSERT_EQ(engine->Init(mainPath, 2048, 10240, dictionary), 0);
        ASSERT_TRUE(engine->IsReady());
    }

    // One chunk whose only record is the given text.
    int write(const std::string& record) {
        Bytes records = {0, 0, 0, uint8_t(record.size())};
        records.insert(records.end(), record.begin(), record.end());
        Bytes info = text("info||");
        return engine->Write(info.data(), info.size(), records.data(), records.size());
    }

    std::vector<std::string> recordsIn(const std::string& path) { return recordsOf(parseChunks(readFile(path), dictionary)); }

    std::vector<std::string> packageRecords() {
        Bytes package;
        EXPECT_EQ(engine->GetPackage(&package), 0);
        if (package.size() < 4) return {};
        return recordsOf(parseChunks(Bytes(package.begin() + 4, package.end()), dictionary));
    }
};

TEST_F(TraceEngine, PackageIsTheCrc16OfTheFileFollowedByTheFile) {
    writeFile(mainPath, "123456789");
    start();
    Bytes package;
    ASSERT_EQ(engine->GetPackage(&package), 0);
    ASSERT_EQ(package.size(), 13u);
    EXPECT_EQ(Bytes(package.begin(), package.begin() + 4), (Bytes{0x00, 0x00, 0xBB, 0x3D}));
    EXPECT_EQ(std::string(package.begin() + 4, package.end()), "123456789");
    EXPECT_EQ(engine->GetPendingSize(), 13u);
}

TEST_F(TraceEngine, FilesOfFourBytesOrLessAreNeverPackaged) {
    for (std::string content : {"", "1", "1234", "12345"}) {
        SCOPED_TRACE(content.size());
        writeFile(mainPath, content);
        writeFile(backPath, "");
        start();
        Bytes package = {1, 2, 3};
        EXPECT_EQ(engine->GetPackage(&package), 0);
        EXPECT_EQ(package.size(), content.size() > 4 ? content.size() + 4 : 0u);
        EXPECT_EQ(engine->GetPendingSize(), content.size() > 4 ? content.size() + 4 : 0u);
        EXPECT_EQ(engine->WriteToBack(), content.size() > 4);  // only a package moves new chunks to the other file
        engine.reset();
    }
    EXPECT_EQ(QDSEngine().GetPackage(nullptr), 10);
}

TEST_F(TraceEngine, ChunkParsesBackAndInflatesWithTheDictionary) {
    start();
    Bytes info = text("3.0.0||-||-||Apple||");
    std::string r1 = "2013-01-01 08:00:00||1356998400000||SYSTEM||1003||-||-||-||dep=1";
    std::string r2 = "second";
    Bytes records;
    for (auto& r : {r1, r2}) {
        Bytes l = {0, 0, 0, uint8_t(r.size())};
        records.insert(records.end(), l.begin(), l.end());
        records.insert(records.end(), r.begin(), r.end());
    }
    ASSERT_EQ(engine->Write(info.data(), info.size(), records.data(), records.size()), 0);

    Bytes file = readFile(mainPath);
    ASSERT_GE(file.size(), 14u);
    uint32_t p = bigEndian(&file[0]), c = bigEndian(&file[4]);
    EXPECT_EQ(p, 4 + info.size() + records.size());
    EXPECT_EQ(file.size(), 8 + c);
    // zlib header: deflate with a 32 KiB window, the preset-dictionary flag, then the dictionary's Adler-32.
    EXPECT_EQ(file[8], 0x78);
    EXPECT_TRUE(file[9] & 0x20);
    EXPECT_EQ(((file[8] << 8) | file[9]) % 31, 0);
    EXPECT_EQ(bigEndian(&file[10]), uint32_t(adler32(1, dictionary.data(), uInt(dictionary.size()))));
    EXPECT_FALSE(Compression::inflate(Bytes(file.begin() + 8, file.end()), {}).ok());  // not without the dictionary

    auto chunks = parseChunks(file, dictionary);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].systemInfo, "3.0.0||-||-||Apple||");
    EXPECT_EQ(chunks[0].records, (std::vector<std::string>{r1, r2}));
    // The same stream as the library's one-call deflate after the dictionary.
    Bytes payload = {0, 0, 0, uint8_t(info.size())};
    payload.insert(payload.end(), info.begin(), info.end());
    payload.insert(payload.end(), records.begin(), records.end());
    EXPECT_EQ(chunks[0].stream, Compression::deflate(payload, dictionary).value());
}

TEST_F(TraceEngine, RefusesWritesItCannotHold) {
    Bytes info = text("i"), records = {0, 0, 0, 1, 'r'};
    EXPECT_EQ(QDSEngine().Write(info.data(), 1, records.data(), records.size()), 21);  // not started
    start();
    EXPECT_EQ(engine->Write(nullptr, 0, records.data(), records.size()), 10);
    EXPECT_EQ(engine->Write(info.data(), 1, records.data(), 0), 10);
    Bytes big(2049, 'x');
    EXPECT_EQ(engine->Write(big.data(), big.size(), records.data(), records.size()), 10);
    Bytes many(10241, 'x');
    EXPECT_EQ(engine->Write(info.data(), 1, many.data(), many.size()), 10);
    EXPECT_EQ(readFile(mainPath).size(), 0u);
    // A wrong dictionary size leaves the engine unable to write.
    QDSEngine other;
    EXPECT_EQ(other.Init(home.path() + "/other", 2048, 10240, Bytes(1000)), 10);
    EXPECT_FALSE(other.IsReady());
    // An unopenable file leaves it not ready: every write answers 21.
    QDSEngine blocked;
    blocked.Init(home.path() + "/no/such/folder/usertrack", 2048, 10240, dictionary);
    EXPECT_FALSE(blocked.IsReady());
    EXPECT_EQ(blocked.Write(info.data(), 1, records.data(), records.size()), 21);
}

TEST_F(TraceEngine, TheTwoFilesAlternateThroughUploads) {
    start();
    ASSERT_EQ(write("a"), 0);
    EXPECT_EQ(recordsIn(mainPath), std::vector<std::string>{"a"});

    // Packaging the main file sends new chunks to the back file.
    EXPECT_EQ(packageRecords(), std::vector<std::string>{"a"});
    ASSERT_EQ(write("b"), 0);
    EXPECT_EQ(recordsIn(backPath), std::vector<std::string>{"b"});

    // A failed upload (not "FAIL") leaves both flags: the same file again, new chunks still to the back.
    EXPECT_EQ(packageRecords(), std::vector<std::string>{"a"});
    ASSERT_EQ(write("c"), 0);
    EXPECT_EQ(recordsIn(backPath), (std::vector<std::string>{"b", "c"}));

    // Success: the main file is emptied and the back file is next, even with nothing new in the main file.
    EXPECT_EQ(engine->ClearUploaded(), 0);
    EXPECT_EQ(readFile(mainPath).size(), 0u);
    EXPECT_EQ(packageRecords(), (std::vector<std::string>{"b", "c"}));
    ASSERT_EQ(write("d"), 0);
    EXPECT_EQ(recordsIn(mainPath), std::vector<std::string>{"d"});
    EXPECT_EQ(engine->ClearUploaded(), 0);
    EXPECT_EQ(readFile(backPath).size(), 0u);
    EXPECT_EQ(packageRecords(), std::vector<std::string>{"d"});
}

TEST_F(TraceEngine, ABackFileWithDataAtStartIsUploadedFirstAndKeepsReceiving) {
    start();
    ASSERT_EQ(write("old"), 0);
    engine->CloseFiles();
    std::filesystem::rename(mainPath, backPath);
    start();
    EXPECT_TRUE(engine->UploadFromBack());
    EXPECT_TRUE(engine->WriteToBack());
    ASSERT_EQ(write("new"), 0);
    EXPECT_EQ(recordsIn(backPath), (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(packageRecords(), (std::vector<std::string>{"old", "new"}));
    ASSERT_EQ(write("later"), 0);
    EXPECT_EQ(recordsIn(mainPath), std::vector<std::string>{"later"});
}

TEST_F(TraceEngine, ShutdownAppendsTheReceivingFileToTheOtherOne) {
    // Receiving file: back (after a package of the main file).
    start();
    ASSERT_EQ(write("m"), 0);
    packageRecords();
    ASSERT_EQ(write("b"), 0);
    engine.reset();
    EXPECT_EQ(recordsIn(mainPath), (std::vector<std::string>{"m", "b"}));
    EXPECT_EQ(readFile(backPath).size(), 0u);

    // Receiving file: main (after a package of the back file).
    writeFile(mainPath, "");
    start();
    ASSERT_EQ(write("m1"), 0);
    packageRecords();
    ASSERT_EQ(write("b1"), 0);
    engine->ClearUploaded();
    packageRecords();  // the back file now; new chunks to the main file
    ASSERT_EQ(write("m2"), 0);
    engine.reset();
    EXPECT_EQ(recordsIn(backPath), (std::vector<std::string>{"b1", "m2"}));
    EXPECT_EQ(readFile(mainPath).size(), 0u);

    // One file with data: nothing moves. A killed process (CloseFiles) merges nothing either.
    start();
    EXPECT_TRUE(engine->UploadFromBack());
    engine.reset();
    EXPECT_EQ(recordsIn(backPath), (std::vector<std::string>{"b1", "m2"}));
    start();
    ASSERT_EQ(write("x"), 0);  // to the back file (it holds data)
    packageRecords();
    ASSERT_EQ(write("y"), 0);  // to the main file
    engine->CloseFiles();
    engine.reset();
    EXPECT_EQ(recordsIn(mainPath), std::vector<std::string>{"y"});
}

TEST_F(TraceEngine, BackFileOfAPathWithCharactersBeyondTheBasicPlane) {
    std::string folder = home.path() + "/\xF0\x9F\x98\x80\xE8\xB7\x9F";  // 😀跟
    std::filesystem::create_directories(folder);
    mainPath = folder + "/usertrack";
    backPath = mainPath + ".back";
    start();
    ASSERT_EQ(write("a"), 0);
    packageRecords();
    ASSERT_EQ(write("b"), 0);
    EXPECT_EQ(recordsIn(backPath), std::vector<std::string>{"b"});
    EXPECT_EQ(QDString("\xF0\x9F\x98\x80").Length(), 1u);
    EXPECT_FALSE(QDString("a\xF8z").IsValid());
    EXPECT_STREQ(QDString("\xE8\xB7\x9F").Append(".back").UTF8(), "\xE8\xB7\x9F.back");
}

TEST_F(TraceEngine, FileObjectResults) {
    CQDFileImp file;
    EXPECT_EQ(file.Read(nullptr, 0), 0u);
    EXPECT_EQ(file.Flush(), 8);
    EXPECT_EQ(file.Seek(kQDSeekBegin, 0), 8);
    EXPECT_EQ(file.Seek(7, 0), 2);
    EXPECT_EQ(file.Truncate(), 8);
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.Open(mainPath.c_str(), 9), 8);
    EXPECT_EQ(file.Open((home.path() + "/none/x").c_str(), kQDFileRead), 19);
    ASSERT_EQ(file.Open(mainPath.c_str(), kQDFileAppendUpdate), 0);
    EXPECT_EQ(file.Write("hello", 5), 5u);
    EXPECT_EQ(file.Seek(kQDSeekBegin, 1), 0);
    EXPECT_EQ(file.GetSize(), 5);
    EXPECT_EQ(file.Tell(), 1);  // kept by GetSize
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4u);
    EXPECT_STREQ(buffer, "ello");
    EXPECT_EQ(file.Truncate(), 0);
    EXPECT_EQ(file.GetSize(), 0);
    std::u32string longPath(300, U'a');
    EXPECT_EQ(file.OpenW(longPath.c_str(), kQDFileAppendUpdate), 19);
    EXPECT_STREQ(QDString().GetClassName(), "QDString");
    EXPECT_TRUE(QDString().IsKindOf("QDObject"));
    EXPECT_FALSE(file.IsKindOf("QDString"));
}

}  // namespace
