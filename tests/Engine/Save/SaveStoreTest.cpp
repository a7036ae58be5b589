#include "Engine/Save/SaveStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Log.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogEntry;
using Engine::LogLevel;
using Engine::SaveStore;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string BOM = "\xEF\xBB\xBF";

// A record shaped like the garage's part record: a category saved by name
// and a level.
enum class PartCategory { Body, Engine, Wheel };

struct PartRecord {
    PartCategory Category = PartCategory::Body;
    int Level = 0;
    bool operator==(const PartRecord&) const = default;
};

const char* CategoryName(PartCategory category) {
    switch (category) {
        case PartCategory::Body: return "Body";
        case PartCategory::Engine: return "Engine";
        case PartCategory::Wheel: return "Wheel";
    }
    return "Body";
}

std::ostream& operator<<(std::ostream& out, const PartRecord& record) {
    return out << '{' << CategoryName(record.Category) << ", " << record.Level << '}';
}

void WriteSaveJson(const PartRecord& record, nlohmann::ordered_json& out) {
    out["Category"] = CategoryName(record.Category);
    out["Level"] = record.Level;
}

bool ReadSaveJson(const nlohmann::json& in, PartRecord& inOut) {
    if (const auto it = in.find("Category"); it != in.end()) {
        if (!it->is_string()) {
            return false;
        }
        const std::string& name = it->get_ref<const std::string&>();
        if (name == "Body") {
            inOut.Category = PartCategory::Body;
        } else if (name == "Engine") {
            inOut.Category = PartCategory::Engine;
        } else if (name == "Wheel") {
            inOut.Category = PartCategory::Wheel;
        } else {
            return false;
        }
    }
    if (const auto it = in.find("Level"); it != in.end()) {
        const std::optional<int> level = SaveStore::JsonToInt(*it);
        if (!level) {
            return false;
        }
        inOut.Level = *level;
    }
    return true;
}

// A record with free text, read the terse way (value() throws on a wrong type).
struct NoteRecord {
    std::string Text;
    bool operator==(const NoteRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const NoteRecord& record) { return out << '"' << record.Text << '"'; }

void WriteSaveJson(const NoteRecord& record, nlohmann::ordered_json& out) { out["Text"] = record.Text; }

bool ReadSaveJson(const nlohmann::json& in, NoteRecord& inOut) {
    inOut.Text = in.value("Text", inOut.Text);
    return true;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> EntriesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Lowers the soft file-size limit for the scope, so that writes past it fail
// with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_old);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _old{};
    void (*_oldHandler)(int) = SIG_DFL;
};

// Sets or clears environment variables for the scope.
class EnvironmentOverride {
public:
    ~EnvironmentOverride() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            Apply(it->first, it->second);
        }
    }
    void Set(const std::string& name, std::optional<std::string> value) {
        const char* old = std::getenv(name.c_str());
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

std::vector<std::string> TakeLog(TestSupport::LogCapture& logs) {
    std::vector<std::string> texts;
    for (const LogEntry& entry : logs.Entries()) {
        const char* level = entry.Level == LogLevel::Error     ? "error: "
                            : entry.Level == LogLevel::Warning ? "warning: "
                                                               : "info: ";
        texts.push_back(level + entry.Text);
    }
    logs.Clear();
    return texts;
}

class SaveStoreTest : public ::testing::Test {
protected:
    // The log since the last call, as "warning: text" / "error: text".
    std::vector<std::string> TakeLog() { return ::TakeLog(_logs); }

    TestSupport::TempFolder Temp;
    const fs::path Root = Temp.Path();
    // The store's folder; it does not exist until something creates it.
    const fs::path Folder = Root / "save";

private:
    TestSupport::LogCapture _logs;
};

TEST_F(SaveStoreTest, WritesEachKindInTheExactFileFormat) {
    struct Row {
        std::string Key;
        std::function<void(SaveStore&)> Save;
        std::string Json;
    };
    const std::vector<Row> rows = {
        {"FlagTrue", [](SaveStore& s) { s.SaveBool("FlagTrue", true); }, "true"},
        {"FlagFalse", [](SaveStore& s) { s.SaveBool("FlagFalse", false); }, "false"},
        {"IntZero", [](SaveStore& s) { s.SaveInt("IntZero", 0); }, "0"},
        {"IntNegative", [](SaveStore& s) { s.SaveInt("IntNegative", -5); }, "-5"},
        {"IntMax", [](SaveStore& s) { s.SaveInt("IntMax", INT_MAX); }, "2147483647"},
        {"IntMin", [](SaveStore& s) { s.SaveInt("IntMin", INT_MIN); }, "-2147483648"},
        {"Record", [](SaveStore& s) { s.SaveRecord("Record", PartRecord{PartCategory::Wheel, 3}); },
         R"({"Category":"Wheel","Level":3})"},
        {"List",
         [](SaveStore& s) {
             s.SaveList("List", std::vector<PartRecord>{{PartCategory::Body, 1}, {PartCategory::Engine, 12}});
         },
         R"([{"Category":"Body","Level":1},{"Category":"Engine","Level":12}])"},
        {"EmptyList", [](SaveStore& s) { s.SaveList("EmptyList", std::vector<PartRecord>{}); }, "[]"},
    };

    SaveStore store(Folder);
    std::vector<std::string> keys;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Key);
        row.Save(store);
        EXPECT_EQ(ReadBytes(Folder / row.Key), BOM + row.Json);
        keys.push_back(row.Key);
    }
    EXPECT_THAT(TakeLog(), IsEmpty());
    // Only the keys' files: no temporary file is left behind.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(EntriesIn(Folder), keys);
}

TEST_F(SaveStoreTest, ValuesRoundTrip) {
    SaveStore store(Folder);
    for (bool flag : {true, false}) {
        store.SaveBool("Flag", flag);
        EXPECT_EQ(store.LoadBool("Flag", !flag), flag);
    }
    for (int number : {0, 1, -1, -5, 4096, INT_MAX, INT_MIN}) {
        store.SaveInt("Number", number);
        EXPECT_EQ(store.LoadInt("Number", 77), number);
    }
    for (PartRecord record : {PartRecord{PartCategory::Body, 0}, PartRecord{PartCategory::Engine, 7},
                              PartRecord{PartCategory::Wheel, -2}}) {
        store.SaveRecord("Record", record);
        EXPECT_EQ(store.LoadRecord("Record", PartRecord{PartCategory::Engine, 99}), record);
    }
    const std::vector<PartRecord> list = {{PartCategory::Wheel, 5}, {PartCategory::Body, 1}, {PartCategory::Wheel, 5}};
    store.SaveList("List", list);
    EXPECT_EQ(store.LoadList("List", std::vector<PartRecord>{}), list);
    store.SaveList("List", std::vector<PartRecord>{});
    EXPECT_THAT(store.LoadList("List", list), IsEmpty());

    store.SaveRecord("Note", NoteRecord{"Räder \"quoted\" \\ line\nbreak"});
    EXPECT_EQ(store.LoadRecord("Note", NoteRecord{}), NoteRecord{"Räder \"quoted\" \\ line\nbreak"});
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(SaveStoreTest, SavingReplacesTheWholeFile) {
    SaveStore store(Folder);
    store.SaveList("Key", std::vector<PartRecord>{{PartCategory::Wheel, 300}, {PartCategory::Engine, 400}});
    store.SaveBool("Key", true);
    EXPECT_EQ(ReadBytes(Folder / "Key"), BOM + "true");
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Key"));
}

TEST_F(SaveStoreTest, MissingKeyGivesTheCallersDefaultWithAWarning) {
    SaveStore store(Folder);
    const PartRecord defaultRecord{PartCategory::Engine, 9};
    const std::vector<PartRecord> defaultList = {{PartCategory::Wheel, 2}};

    EXPECT_FALSE(store.HasKey("Absent"));
    EXPECT_TRUE(store.LoadBool("Absent", true));
    EXPECT_EQ(store.LoadInt("Absent", 42), 42);
    EXPECT_EQ(store.LoadRecord("Absent", defaultRecord), defaultRecord);
    EXPECT_EQ(store.LoadList("Absent", defaultList), defaultList);
    EXPECT_THAT(TakeLog(), ElementsAre("warning: Save key not found: Absent", "warning: Save key not found: Absent",
                                       "warning: Save key not found: Absent", "warning: Save key not found: Absent"));
    // Loading creates nothing.
    EXPECT_FALSE(fs::exists(Folder));
}

TEST_F(SaveStoreTest, UnreadableContentGivesTheRulesDefaults) {
    // For each loader: the value read, or nullopt when the content is
    // unreadable for it (false / 0 / the caller's default, with a warning).
    struct Row {
        const char* Name;
        std::string Content;
        std::optional<bool> Flag;
        std::optional<int> Number;
        std::optional<PartRecord> Record;
        std::optional<std::vector<PartRecord>> List;
    };
    using L = std::vector<PartRecord>;
    const std::nullopt_t no = std::nullopt;
    const std::vector<Row> rows = {
        {"empty file", "", no, no, no, no},
        {"mark only", BOM, no, no, no, no},
        {"not json", BOM + "hello", no, no, no, no},
        {"truncated flag", BOM + "tru", no, no, no, no},
        {"truncated record", BOM + R"({"Category":"Wheel","Lev)", no, no, no, no},
        {"truncated list", BOM + R"([{"Category":"Body","Level":1},)", no, no, no, no},
        {"trailing garbage", BOM + "true false", no, no, no, no},
        {"null", BOM + "null", no, no, no, no},
        {"nul byte", std::string("\0", 1), no, no, no, no},
        {"bad utf-8", BOM + "{\"Category\":\"\xFF\"}", no, no, no, no},
        {"flag without mark", "true", true, no, no, no},
        {"false without mark", "false", false, no, no, no},
        {"integer without mark", "42", no, 42, no, no},
        {"negative integer", BOM + "-17", no, -17, no, no},
        {"number as flag", BOM + "1", no, 1, no, no},
        {"quoted flag", BOM + "\"true\"", no, no, no, no},
        {"quoted integer", BOM + "\"5\"", no, no, no, no},
        {"fraction", BOM + "42.5", no, no, no, no},
        {"integral fraction", BOM + "5.0", no, no, no, no},
        {"exponent", BOM + "4e1", no, no, no, no},
        {"above int range", BOM + "2147483648", no, no, no, no},
        {"below int range", BOM + "-2147483649", no, no, no, no},
        {"beyond 64 bits", BOM + "99999999999999999999999", no, no, no, no},
        {"record", BOM + R"({"Category":"Wheel","Level":3})", no, no, PartRecord{PartCategory::Wheel, 3}, no},
        {"record without mark", R"({"Level":3,"Category":"Engine"})", no, no, PartRecord{PartCategory::Engine, 3}, no},
        {"missing category", BOM + R"({"Level":4})", no, no, PartRecord{PartCategory::Body, 4}, no},
        {"missing level", BOM + R"({"Category":"Engine"})", no, no, PartRecord{PartCategory::Engine, 0}, no},
        {"empty object", BOM + "{}", no, no, PartRecord{}, no},
        {"other members ignored", BOM + R"({"Colour":"Red","Category":"Wheel","Level":2,"Level2":"x"})", no, no,
         PartRecord{PartCategory::Wheel, 2}, no},
        {"unknown category", BOM + R"({"Category":"Turbo","Level":1})", no, no, no, no},
        {"category as number", BOM + R"({"Category":2,"Level":1})", no, no, no, no},
        {"level as string", BOM + R"({"Category":"Wheel","Level":"3"})", no, no, no, no},
        {"fractional level", BOM + R"({"Category":"Wheel","Level":3.5})", no, no, no, no},
        {"level out of range", BOM + R"({"Level":4294967296})", no, no, no, no},
        {"empty list", BOM + "[]", no, no, no, L{}},
        {"list", BOM + R"([{"Category":"Wheel","Level":3},{"Level":2}])", no, no, no,
         L{{PartCategory::Wheel, 3}, {PartCategory::Body, 2}}},
        {"list with a bad element", BOM + R"([{"Category":"Wheel","Level":3},{"Category":"Turbo"}])", no, no, no,
         no},
        {"list of numbers", BOM + "[1,2]", no, no, no, no},
        {"list of lists", BOM + "[[]]", no, no, no, no},
    };

    const PartRecord defaultRecord{PartCategory::Engine, 9};
    const std::vector<PartRecord> defaultList = {{PartCategory::Wheel, 8}};
    const std::string unreadable = "warning: Save data unreadable: Key";
    SaveStore store(Folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        WriteBytes(Folder / "Key", row.Content);

        EXPECT_EQ(store.LoadBool("Key", true), row.Flag.value_or(false));
        EXPECT_EQ(TakeLog(), row.Flag ? std::vector<std::string>{} : std::vector<std::string>{unreadable});

        EXPECT_EQ(store.LoadInt("Key", 7), row.Number.value_or(0));
        EXPECT_EQ(TakeLog(), row.Number ? std::vector<std::string>{} : std::vector<std::string>{unreadable});

        EXPECT_EQ(store.LoadRecord("Key", defaultRecord), row.Record.value_or(defaultRecord));
        EXPECT_EQ(TakeLog(), row.Record ? std::vector<std::string>{} : std::vector<std::string>{unreadable});

        EXPECT_EQ(store.LoadList("Key", defaultList), row.List.value_or(defaultList));
        EXPECT_EQ(TakeLog(), row.List ? std::vector<std::string>{} : std::vector<std::string>{unreadable});

        EXPECT_TRUE(store.HasKey("Key"));
    }
}

TEST_F(SaveStoreTest, ReaderThatThrowsCountsAsUnreadable) {
    SaveStore store(Folder);
    WriteBytes(Folder / "Note", BOM + R"({"Text":5})");
    EXPECT_EQ(store.LoadRecord("Note", NoteRecord{"default"}), NoteRecord{"default"});
    EXPECT_EQ(store.LoadList("Note", std::vector<NoteRecord>{{"d"}}), std::vector<NoteRecord>{{"d"}});
    WriteBytes(Folder / "Note", BOM + R"([{"Text":"a"},{"Text":false}])");
    EXPECT_EQ(store.LoadList("Note", std::vector<NoteRecord>{{"d"}}), std::vector<NoteRecord>{{"d"}});
    EXPECT_THAT(TakeLog(), ElementsAre("warning: Save data unreadable: Note", "warning: Save data unreadable: Note",
                                       "warning: Save data unreadable: Note"));
}

TEST_F(SaveStoreTest, InvalidKeysAreRefused) {
    struct Row {
        std::string Key;
        std::string Shown;
    };
    const std::vector<Row> rows = {
        {"", ""},
        {".", "."},
        {"..", ".."},
        {"a/b", "a/b"},
        {"/absolute", "/absolute"},
        {"../escape", "../escape"},
        {"a\\b", "a\\b"},
        {std::string("a\0b", 3), "a\\x00b"},
    };
    SaveStore store(Folder);
    fs::create_directories(Folder / "a");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Shown);
        const std::string error = "error: Invalid save key: " + row.Shown;
        store.SaveBool(row.Key, true);
        store.SaveInt(row.Key, 1);
        store.SaveRecord(row.Key, PartRecord{PartCategory::Wheel, 1});
        store.SaveList(row.Key, std::vector<PartRecord>{});
        EXPECT_EQ(TakeLog(), std::vector<std::string>(4, error));

        EXPECT_TRUE(store.LoadBool(row.Key, true));
        EXPECT_EQ(store.LoadInt(row.Key, 5), 5);
        EXPECT_EQ(store.LoadRecord(row.Key, PartRecord{PartCategory::Engine, 2}), (PartRecord{PartCategory::Engine, 2}));
        EXPECT_EQ(store.LoadList(row.Key, std::vector<PartRecord>{{}}), std::vector<PartRecord>{{}});
        EXPECT_FALSE(store.HasKey(row.Key));
        store.DeleteKey(row.Key);
        EXPECT_EQ(TakeLog(), std::vector<std::string>(6, error));
    }
    // Nothing was written anywhere: not in the folder, its sub-folder, or beside it.
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("a"));
    EXPECT_THAT(EntriesIn(Folder / "a"), IsEmpty());
    EXPECT_THAT(EntriesIn(Root), ElementsAre("save"));
}

TEST_F(SaveStoreTest, GameKeysNameTheirFilesVerbatim) {
    const std::vector<std::string> keys = {"Balance_Money", "ObjSpawnData3", "ObjSpawnData{0}", "Body_Level_",
                                           "Speed_Level", "Gift_isPaid", ".hidden", "with space", "Räder",
                                           "a..b", "...", std::string(200, 'k')};
    SaveStore store(Folder);
    for (const std::string& key : keys) {
        store.SaveInt(key, 3);
        EXPECT_EQ(ReadBytes(Folder / key), BOM + "3") << key;
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.LoadInt(key, 0), 3) << key;
    }
    EXPECT_THAT(TakeLog(), IsEmpty());
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(EntriesIn(Folder), sorted);
}

TEST_F(SaveStoreTest, FolderIsCreatedAtTheFirstWrite) {
    const fs::path nested = Folder / "deeper" / "still";
    SaveStore store(nested);
    EXPECT_EQ(store.Folder(), nested);
    EXPECT_FALSE(fs::exists(Folder));
    store.SaveBool("Flag", true);
    EXPECT_EQ(ReadBytes(nested / "Flag"), BOM + "true");
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(SaveStoreTest, DirectoryInPlaceOfTheFileFailsCleanly) {
    SaveStore store(Folder);
    fs::create_directories(Folder / "Key");
    store.SaveInt("Key", 5);
    EXPECT_THAT(TakeLog(), ElementsAre("error: Save write failed: Key"));
    EXPECT_TRUE(fs::is_directory(Folder / "Key"));
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Key"));  // the temporary file is gone

    EXPECT_FALSE(store.HasKey("Key"));
    EXPECT_EQ(store.LoadInt("Key", 8), 0);
    EXPECT_THAT(TakeLog(), ElementsAre("warning: Save data unreadable: Key"));
}

TEST_F(SaveStoreTest, FileInPlaceOfTheFolderFailsCleanly) {
    WriteBytes(Folder, "not a folder");
    SaveStore store(Folder);
    store.SaveBool("Flag", true);
    EXPECT_THAT(TakeLog(), ElementsAre("error: Save write failed: Flag"));
    EXPECT_EQ(ReadBytes(Folder), "not a folder");
    EXPECT_TRUE(store.LoadBool("Flag", true));
    EXPECT_THAT(TakeLog(), ElementsAre("warning: Save key not found: Flag"));
}

TEST_F(SaveStoreTest, FailedWriteKeepsTheOldFile) {
    SaveStore store(Folder);
    store.SaveRecord("Note", NoteRecord{"old"});
    const std::string old = ReadBytes(Folder / "Note");
    {
        // The new content is far larger than the file-size limit, so the
        // write stops part-way.
        FileSizeLimit limit(256);
        store.SaveRecord("Note", NoteRecord{std::string(4096, 'n')});
    }
    EXPECT_THAT(TakeLog(), ElementsAre("error: Save write failed: Note"));
    EXPECT_EQ(ReadBytes(Folder / "Note"), old);
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Note"));
    EXPECT_EQ(store.LoadRecord("Note", NoteRecord{}), NoteRecord{"old"});

    // Content that cannot be written as UTF-8 JSON is refused before any file is touched.
    store.SaveRecord("Note", NoteRecord{"bad \xFF byte"});
    EXPECT_THAT(TakeLog(), ElementsAre("error: Save write failed: Note"));
    EXPECT_EQ(ReadBytes(Folder / "Note"), old);
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Note"));
}

TEST_F(SaveStoreTest, DeleteKeyAndDeleteAllRemoveFilesOnly) {
    SaveStore store(Folder);
    store.SaveInt("A", 1);
    store.SaveInt("B", 2);
    store.SaveBool("C", true);
    fs::create_directories(Folder / "Sub");
    WriteBytes(Folder / "Sub" / "Inner", "x");

    store.DeleteKey("A");
    store.DeleteKey("Absent");
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_TRUE(store.HasKey("B"));
    EXPECT_THAT(TakeLog(), IsEmpty());

    store.DeleteAll();
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Sub"));
    EXPECT_THAT(EntriesIn(Folder / "Sub"), ElementsAre("Inner"));
    EXPECT_FALSE(store.HasKey("B"));
    EXPECT_THAT(TakeLog(), IsEmpty());

    // Nothing to delete in a folder that does not exist yet.
    SaveStore fresh(Root / "never-made");
    fresh.DeleteAll();
    fresh.DeleteKey("A");
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(SaveStoreTest, DefaultFolderFollowsTheEnvironment) {
    struct Row {
        const char* Name;
        std::optional<std::string> DataDir;
        std::optional<std::string> XdgDataHome;
        std::optional<std::string> Home;
        fs::path Expected;
    };
    const std::vector<Row> rows = {
        {"data dir wins", "/srv/racer", "/xdg", "/home/p", "/srv/racer"},
        {"empty data dir", "", "/xdg", "/home/p", "/xdg/merge-racer"},
        {"xdg", std::nullopt, "/xdg", "/home/p", "/xdg/merge-racer"},
        {"empty xdg", std::nullopt, "", "/home/p", "/home/p/.local/share/merge-racer"},
        {"relative xdg", std::nullopt, "rel/xdg", "/home/p", "/home/p/.local/share/merge-racer"},
        {"home", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/merge-racer"},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, "./merge-racer-data"},
        {"empty home", "", "", "", "./merge-racer-data"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EnvironmentOverride environment;
        environment.Set("MERGE_RACER_DATA_DIR", row.DataDir);
        environment.Set("XDG_DATA_HOME", row.XdgDataHome);
        environment.Set("HOME", row.Home);
        EXPECT_EQ(SaveStore::DefaultFolder(), row.Expected);
    }
}

}  // namespace
