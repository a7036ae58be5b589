/*
 * Exercises SaveStore through GoogleTest by comparing three views of the same folder: the raw
 * bytes of each file, the values the loaders return, and the log lines the store writes. Tests put
 * content on disk either through the store's Save calls or directly as bytes, then read it back
 * the other way, so a mistake shared by writer and reader still shows. The fixture gives each test
 * its own temporary root and a log capture, and TakeLog empties that capture, so a test has to
 * take the log right after the calls it wants to judge. Two small records with their own JSON
 * functions stand in for game data, and two scope guards change process-wide state and put it back
 * on exit.
 */
#include "Engine/Save/SaveStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "Engine/Save/SaveFiles.h"
#include "Support/FileBytes.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogEntry;
using Engine::LogLevel;
using Engine::SaveStore;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The UTF-8 byte order mark. The expected bytes of a saved file start with it, while several
// hand-written rows leave it out to show that loading accepts files with or without it.
const std::string BOM = "\xEF\xBB\xBF";

// A record shaped like the garage's part record: a category saved by name
// and a level.
enum class PartCategory { Body, Engine, Wheel };

// The member initialisers matter to the load tests: a JSON object without "Category" or "Level"
// must come back with Body or 0, not with the values of the caller's default. With a default of
// {Engine, 9}, the content {"Level":4} is expected to load as {Body, 4}.
struct PartRecord {
    PartCategory Category = PartCategory::Body;
    int Level = 0;
    bool operator==(const PartRecord&) const = default;
};

// Gives the spelling that goes into the file. ReadSaveJson compares against the same strings, so a
// new category needs a case here and a branch there, or it saves under a name that cannot be read
// back.
const char* CategoryName(PartCategory category) {
    switch (category) {
        case PartCategory::Body: return "Body";
        case PartCategory::Engine: return "Engine";
        case PartCategory::Wheel: return "Wheel";
    }
    // Reached only by a value outside the enumerators. It keeps the function from running off its
    // end without a return value.
    return "Body";
}

// GoogleTest uses this to print records when a comparison fails; without it the message would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const PartRecord& record) {
    return out << '{' << CategoryName(record.Category) << ", " << record.Level << '}';
}

// ordered_json keeps members in insertion order, so these two assignments fix the order in the
// file. The exact-format test compares bytes and fails if they are swapped.
void WriteSaveJson(const PartRecord& record, nlohmann::ordered_json& out) {
    out["Category"] = CategoryName(record.Category);
    out["Level"] = record.Level;
}

// Changes only the members present in the JSON and returns false at the first one it cannot
// accept. By then inOut may be half updated: {"Category":"Wheel","Level":"3"} sets Wheel and then
// fails on Level. A caller therefore has to drop the record on false.
bool ReadSaveJson(const nlohmann::json& in, PartRecord& inOut) {
    // On a JSON value that is not an object, find gives end(), so a number or an array would pass
    // through here unchanged and return true. The rows "list of numbers" and "list of lists"
    // expect a refusal, which has to come from the store and not from this reader.
    if (const auto it = in.find("Category"); it != in.end()) {
        if (!it->is_string()) {
            return false;
        }
        // get_ref throws when the stored type differs, so the is_string check above has to come
        // first. The reference avoids copying the name.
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
        // Gives nullopt for anything but a 32-bit integer, so a level of 3.5, "3" or 4294967296
        // makes the whole record unreadable instead of being rounded or wrapped.
        const std::optional<int> level = SaveStore::JsonToInt(*it);
        if (!level) {
            return false;
        }
        inOut.Level = *level;
    }
    return true;
}

// A record with free text, read the terse way (value() throws on a wrong type).
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;
using TestSupport::EntriesIn;
// Its reader reports a wrong type by throwing, whereas PartRecord's returns false. Having both
// lets the tests cover the two ways a reader can fail.
struct NoteRecord {
    std::string Text;
    bool operator==(const NoteRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const NoteRecord& record) { return out << '"' << record.Text << '"'; }

// Copies the text without checking its encoding. Bytes that are not UTF-8 are caught later, when
// the JSON is turned into text, and the failed-write test relies on that.
void WriteSaveJson(const NoteRecord& record, nlohmann::ordered_json& out) { out["Text"] = record.Text; }

bool ReadSaveJson(const nlohmann::json& in, NoteRecord& inOut) {
    // A missing "Text" leaves the old value, since inOut.Text is passed as the fallback. A "Text"
    // of another type, such as 5, makes value() throw, so the return below is not reached.
    inOut.Text = in.value("Text", inOut.Text);
    return true;
}

// Lowers the soft file-size limit for the scope, so that writes past it fail
// with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // Remembers both the limit and the signal handler before changing them. Both belong to the
    // whole process, so any other file written during the scope is bound by the limit too; keep
    // the scope around the one call under test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_old);
        // Done before the limit drops, because the default action of SIGXFSZ ends the process.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        // The hard limit stays as it was. An unprivileged process may raise its soft limit up to
        // the hard one, which is what lets the destructor undo this.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes back first, so the signal stays ignored
    // for as long as the low limit is in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    // A copy would restore the limit and handler a second time, possibly after other code had
    // changed them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _old{};
    void (*_oldHandler)(int) = SIG_DFL;
};

// Sets or clears environment variables for the scope.
class EnvironmentOverride {
public:
    // Restores newest first, so that a name set twice ends at its first saved value. If HOME was
    // "/a" and was set to "/b" and then "/c", the list holds "/a", "/b"; going backwards applies
    // "/b" and then "/a".
    ~EnvironmentOverride() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            Apply(it->first, it->second);
        }
    }
    void Set(const std::string& name, std::optional<std::string> value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied into a string before Apply runs, since changing the environment
        // may invalidate the pointer getenv returned. A variable that was not set is kept as
        // nullopt, distinct from one set to an empty string, so the destructor can unset it again.
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

private:
    // nullopt removes the variable, while an empty string sets it to empty. The default-folder
    // test needs both cases.
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// Turns the captured entries into prefixed strings in the order they were logged, then clears the
// capture, so the next call sees only what came after. Any level other than Error or Warning is
// shown as "info: ".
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

// GoogleTest builds a new fixture object for each test, so no files or log entries carry over from
// one test to the next.
class SaveStoreTest : public ::testing::Test {
protected:
    // The log since the last call, as "warning: text" / "error: text".
    std::vector<std::string> TakeLog() { return ::TakeLog(_logs); }

    // Members are initialised in declaration order, so Temp has to stay above Root, and Root above
    // Folder, as each path is built from the one before.
    TestSupport::TempFolder Temp;
    const fs::path Root = Temp.Path();
    // The store's folder; it does not exist until something creates it.
    const fs::path Folder = Root / "save";

private:
    TestSupport::LogCapture _logs;
};

// Pins the file format byte by byte: the mark, then compact JSON without spaces or a final
// newline. Changing an expected string here means that the saved format has changed.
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
        // Reads the file without the store, so a format error that the store's own loader would
        // tolerate still fails the test.
        EXPECT_EQ(ReadBytes(Folder / row.Key), BOM + row.Json);
        keys.push_back(row.Key);
    }
    EXPECT_THAT(TakeLog(), IsEmpty());
    // Only the keys' files: no temporary file is left behind.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(EntriesIn(Folder), keys);
}

// Each load gets a default that differs from the saved value, so falling back to the default
// cannot look like success. False and 0 are also what an unreadable file gives, and for those the
// empty log at the end is what proves a real read.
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
    // Holds the same record twice, to show that a list keeps both its order and its duplicates.
    const std::vector<PartRecord> list = {{PartCategory::Wheel, 5}, {PartCategory::Body, 1}, {PartCategory::Wheel, 5}};
    store.SaveList("List", list);
    EXPECT_EQ(store.LoadList("List", std::vector<PartRecord>{}), list);
    store.SaveList("List", std::vector<PartRecord>{});
    // The default passed here has three elements, so an empty result shows that a saved empty list
    // is a value and not a missing key.
    EXPECT_THAT(store.LoadList("List", list), IsEmpty());

    store.SaveRecord("Note", NoteRecord{"Räder \"quoted\" \\ line\nbreak"});
    EXPECT_EQ(store.LoadRecord("Note", NoteRecord{}), NoteRecord{"Räder \"quoted\" \\ line\nbreak"});
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// The second value is much shorter than the first and of another kind. If the file were
// overwritten in place without being cut, the tail of the list would remain after "true".
TEST_F(SaveStoreTest, SavingReplacesTheWholeFile) {
    SaveStore store(Folder);
    store.SaveList("Key", std::vector<PartRecord>{{PartCategory::Wheel, 300}, {PartCategory::Engine, 400}});
    store.SaveBool("Key", true);
    EXPECT_EQ(ReadBytes(Folder / "Key"), BOM + "true");
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Key"));
}

// The defaults are true, 42 and non-empty records, so they cannot be confused with the false and 0
// given for unreadable content. Five calls produce four log lines: one for each load and none for
// HasKey.
TEST_F(SaveStoreTest, MissingKeyGivesTheCallersDefaultAndIsNoWarning) {
    SaveStore store(Folder);
    const PartRecord defaultRecord{PartCategory::Engine, 9};
    const std::vector<PartRecord> defaultList = {{PartCategory::Wheel, 2}};

    EXPECT_FALSE(store.HasKey("Absent"));
    EXPECT_TRUE(store.LoadBool("Absent", true));
    EXPECT_EQ(store.LoadInt("Absent", 42), 42);
    EXPECT_EQ(store.LoadRecord("Absent", defaultRecord), defaultRecord);
    EXPECT_EQ(store.LoadList("Absent", defaultList), defaultList);
    // A fresh folder has no keys: information, not a warning.
    EXPECT_THAT(TakeLog(), ElementsAre("info: Save key not found: Absent", "info: Save key not found: Absent",
                                       "info: Save key not found: Absent", "info: Save key not found: Absent"));
    // Loading creates nothing.
    EXPECT_FALSE(fs::exists(Folder));
}

// Runs all four loaders over each content, because the same file can be valid for one kind and
// unreadable for another: "42" is an integer but neither a flag, a record nor a list.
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
    // The rows sit on the edges of each rule. 2147483648 is INT_MAX plus one. 5.0 and 4e1 are
    // whole numbers in value but are written as floating-point JSON, and are refused as integers.
    // One bad element makes a whole list unreadable for LoadList.
    const std::vector<Row> rows = {
        {"null", BOM + "null", no, no, no, no},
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
    const std::string unreadable = "warning: Save data unreadable: Key: ";
    // A successful read must log nothing, so the expected log is empty then; otherwise it is
    // exactly one warning with the loader's own reason.
    const auto expectedLog = [&](bool read, const char* reason) {
        return read ? std::vector<std::string>{} : std::vector<std::string>{unreadable + reason};
    };
    SaveStore store(Folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        WriteBytes(Folder / "Key", row.Content);

        // The default is true, yet unreadable content is expected to give false. Flags and
        // integers fall back to false and 0, while records and lists fall back to the caller's
        // default; a missing key differs from both, giving the caller's default for each kind.
        EXPECT_EQ(store.LoadBool("Key", true), row.Flag.value_or(false));
        EXPECT_EQ(TakeLog(), expectedLog(row.Flag.has_value(), "not true or false"));

        EXPECT_EQ(store.LoadInt("Key", 7), row.Number.value_or(0));
        EXPECT_EQ(TakeLog(), expectedLog(row.Number.has_value(), "not a 32-bit integer"));

        EXPECT_EQ(store.LoadRecord("Key", defaultRecord), row.Record.value_or(defaultRecord));
        EXPECT_EQ(TakeLog(), expectedLog(row.Record.has_value(), "not a readable record"));

        EXPECT_EQ(store.LoadList("Key", defaultList), row.List.value_or(defaultList));
        EXPECT_EQ(TakeLog(), expectedLog(row.List.has_value(), "not a list of readable records"));

        // HasKey asks about the file and not its content, so it is true even in the rows that no
        // loader can read.
        EXPECT_TRUE(store.HasKey("Key"));
    }
}

// Here the text fails before its kind matters, so the four loaders log the same reason, "not valid
// JSON", instead of their own. The fallbacks are the same as for JSON of the wrong kind.
TEST_F(SaveStoreTest, TextThatIsNotJsonIsUnreadableForEveryKind) {
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"empty file", ""},
        {"mark only", BOM},
        {"not json", BOM + "hello"},
        {"truncated flag", BOM + "tru"},
        {"truncated record", BOM + R"({"Category":"Wheel","Lev)"},
        {"truncated list", BOM + R"([{"Category":"Body","Level":1},)"},
        {"trailing garbage", BOM + "true false"},
        {"nul byte", std::string("\0", 1)},
        {"bad utf-8", BOM + "{\"Category\":\"\xFF\"}"},
        {"half a mark", "\xEF\xBB"},
    };
    const PartRecord defaultRecord{PartCategory::Engine, 9};
    const std::vector<PartRecord> defaultList = {{PartCategory::Wheel, 8}};
    SaveStore store(Folder);
    for (const auto& [name, content] : rows) {
        SCOPED_TRACE(name);
        WriteBytes(Folder / "Key", content);
        EXPECT_FALSE(store.LoadBool("Key", true));
        EXPECT_EQ(store.LoadInt("Key", 7), 0);
        EXPECT_EQ(store.LoadRecord("Key", defaultRecord), defaultRecord);
        EXPECT_EQ(store.LoadList("Key", defaultList), defaultList);
        EXPECT_EQ(TakeLog(), std::vector<std::string>(4, "warning: Save data unreadable: Key: not valid JSON"));
    }
}

// Guards against reading the start of a file and ignoring the rest. NUL bytes get their own rows
// because nlohmann's lexer takes a NUL as the end of the input, so "97", NUL, " 0" could otherwise
// load as 97.
TEST_F(SaveStoreTest, AFileIsExactlyOneValueWithOnlyJsonWhitespaceAfterIt) {
    struct Row {
        const char* Name;
        std::string Content;
        bool Readable;
    };
    // The strings with a NUL carry an explicit length, since a plain literal would be cut at that
    // byte. In the third row the literal is split because "\07" would be read as one octal escape;
    // as written it is 9, NUL, 7, three bytes.
    const std::vector<Row> rows = {
        {"number, NUL, number", BOM + std::string("97\0 0", 5), false},
        {"number, NUL", BOM + std::string("97\0", 3), false},
        {"NUL inside the digits", BOM + std::string("9\0" "7", 3), false},
        {"two numbers", BOM + "97 0", false},
        {"a control character after it", BOM + "97\x01", false},
        {"newline after it", BOM + "97\n", true},
        {"JSON whitespace around it", BOM + " \t97 \r\n", true},
    };
    SaveStore store(Folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        WriteBytes(Folder / "Coins", row.Content);
        // The default 5 differs from both outcomes: 97 means the file was read, 0 that it was
        // refused, and 5 that it was wrongly taken as missing.
        EXPECT_EQ(store.LoadInt("Coins", 5), row.Readable ? 97 : 0);
        const std::vector<std::string> unreadable = {"warning: Save data unreadable: Coins: not valid JSON"};
        EXPECT_EQ(TakeLog(), row.Readable ? std::vector<std::string>{} : unreadable);
    }
    // Flags, records and lists alike.
    const std::vector<std::pair<const char*, std::string>> others = {
        {"flag", BOM + std::string("true\0false", 10)},
        {"record", BOM + std::string(R"({"Level":3})" "\0", 12)},
        {"list", BOM + std::string(R"([{"Level":3}])" "\0" "x", 15)},
    };
    for (const auto& [name, content] : others) {
        SCOPED_TRACE(name);
        WriteBytes(Folder / "Key", content);
        EXPECT_FALSE(store.LoadBool("Key", true));
        EXPECT_EQ(store.LoadRecord("Key", PartRecord{PartCategory::Wheel, 8}), (PartRecord{PartCategory::Wheel, 8}));
        // The default is itself empty, so this line alone cannot tell a refusal from a read. The
        // three warnings expected below do.
        EXPECT_THAT(store.LoadList("Key", std::vector<PartRecord>{}), IsEmpty());
        EXPECT_EQ(TakeLog(), std::vector<std::string>(3, "warning: Save data unreadable: Key: not valid JSON"));
    }
}

// LoadReadableList salvages what LoadList would refuse outright. It returns the elements that
// read, passes the position of each complete but unreadable element to the callback, and logs one
// warning however many were lost.
TEST_F(SaveStoreTest, ReadableListKeepsWhatReadsOfADamagedList) {
    using L = std::vector<PartRecord>;
    struct Row {
        const char* Name;
        std::string Content;
        L Expected;
        std::vector<int> Skipped;
        std::vector<std::string> Log;
    };
    const std::string unreadable = "warning: Save data unreadable: List: ";
    // In "bad elements" the positions count from 0 in the file: 7, the unknown "Roof" and [1] are
    // 0, 2 and 3, and the Engine record at 1 is kept. In "cut off" the unfinished third element is
    // dropped without a callback, since it never became a complete value. The last row is 8 MiB of
    // spaces plus two brackets, which is over the size limit, so nothing is salvaged.
    const std::vector<Row> rows = {
        {"whole list", BOM + R"([{"Category":"Wheel","Level":3},{"Level":2}])",
         L{{PartCategory::Wheel, 3}, {PartCategory::Body, 2}}, {}, {}},
        {"empty list", BOM + "[]", L{}, {}, {}},
        {"cut off", BOM + R"([{"Category":"Wheel","Level":3},{"Level":2},{"Categ)",
         L{{PartCategory::Wheel, 3}, {PartCategory::Body, 2}}, {}, {unreadable + "not valid JSON"}},
        {"bad elements", R"([7,{"Category":"Engine","Level":1},{"Category":"Roof"},[1]])",
         L{{PartCategory::Engine, 1}}, {0, 2, 3}, {unreadable + "not a list of readable records"}},
        {"an object", BOM + R"({"Category":"Wheel","Level":2})", L{}, {}, {unreadable + "not a list of readable records"}},
        {"not json", "hello", L{}, {}, {unreadable + "not valid JSON"}},
        {"whole list, then a NUL byte and more", BOM + R"([{"Level":2}])" + std::string("\0[]", 3),
         L{{PartCategory::Body, 2}}, {}, {unreadable + "not valid JSON"}},
        {"broken off by a NUL byte", BOM + R"([{"Level":2},{"Level":3})" + std::string("\0]", 2),
         L{{PartCategory::Body, 2}, {PartCategory::Body, 3}}, {}, {unreadable + "not valid JSON"}},
        {"too large", "[" + std::string(8 * 1024 * 1024, ' ') + "]", L{}, {}, {unreadable + "larger than 8 MiB"}},
    };
    SaveStore store(Folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        WriteBytes(Folder / "List", row.Content);
        std::vector<int> skipped;
        // The record type has to be named because no argument carries it; there is no caller's
        // default here.
        EXPECT_EQ(store.LoadReadableList<PartRecord>("List", [&](int index) { skipped.push_back(index); }),
                  row.Expected);
        EXPECT_EQ(skipped, row.Skipped);
        EXPECT_EQ(TakeLog(), row.Log);
    }
    // With the file gone the result is an empty list and an information line, as for the other
    // loaders, and not a warning.
    fs::remove(Folder / "List");
    EXPECT_THAT(store.LoadReadableList<PartRecord>("List", [](int) {}), IsEmpty());
    EXPECT_THAT(TakeLog(), ElementsAre("info: Save key not found: List"));
}

// An exception from a record's reader must not leave the store. It has to end in the same default
// and the same warning as a reader that returns false.
TEST_F(SaveStoreTest, ReaderThatThrowsCountsAsUnreadable) {
    SaveStore store(Folder);
    WriteBytes(Folder / "Note", BOM + R"({"Text":5})");
    EXPECT_EQ(store.LoadRecord("Note", NoteRecord{"default"}), NoteRecord{"default"});
    EXPECT_EQ(store.LoadList("Note", std::vector<NoteRecord>{{"d"}}), std::vector<NoteRecord>{{"d"}});
    // The first element reads well and the second throws. LoadList is all or nothing, so the
    // caller's default comes back and "a" is not kept.
    WriteBytes(Folder / "Note", BOM + R"([{"Text":"a"},{"Text":false}])");
    EXPECT_EQ(store.LoadList("Note", std::vector<NoteRecord>{{"d"}}), std::vector<NoteRecord>{{"d"}});
    EXPECT_THAT(TakeLog(), ElementsAre("warning: Save data unreadable: Note: not a readable record",
                                       "warning: Save data unreadable: Note: not a list of readable records",
                                       "warning: Save data unreadable: Note: not a list of readable records"));
}

// A refused key gives the caller's default for flags and integers too, unlike unreadable content,
// because no file was looked at. The NUL is shown as \x00 in the log, so the message stays
// readable. Joining a folder with "/absolute" through std::filesystem would replace the folder
// entirely, which is one reason such keys cannot be let through.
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
    // Gives "a/b" an existing parent. Without it, a write to that path could fail merely because
    // the folder was missing, and the test would prove less.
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
        // Six errors: four loads, HasKey and DeleteKey each report the key.
        EXPECT_EQ(TakeLog(), std::vector<std::string>(6, error));
    }
    // Nothing was written anywhere: not in the folder, its sub-folder, or beside it.
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("a"));
    EXPECT_THAT(EntriesIn(Folder / "a"), IsEmpty());
    EXPECT_THAT(EntriesIn(Root), ElementsAre("save"));
}

// Key and file name are the same bytes, with no escaping or change of case. Dots are refused only
// as the whole names "." and "..", so "...", "a..b" and ".hidden" are ordinary keys.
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

// Building a store leaves the disk alone; the first save creates the folder together with its
// missing parents.
TEST_F(SaveStoreTest, FolderIsCreatedAtTheFirstWrite) {
    const fs::path nested = Folder / "deeper" / "still";
    SaveStore store(nested);
    EXPECT_EQ(store.Folder(), nested);
    EXPECT_FALSE(fs::exists(Folder));
    store.SaveBool("Flag", true);
    EXPECT_EQ(ReadBytes(nested / "Flag"), BOM + "true");
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// The save gets as far as swapping the finished temporary file into place and fails there, so this
// covers the clean-up after a late failure.
TEST_F(SaveStoreTest, DirectoryInPlaceOfTheFileFailsCleanly) {
    SaveStore store(Folder);
    fs::create_directories(Folder / "Key");
    store.SaveInt("Key", 5);
    EXPECT_THAT(TakeLog(), ElementsAre("error: Save write failed: Key: cannot replace the file: Is a directory"));
    EXPECT_TRUE(fs::is_directory(Folder / "Key"));
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Key"));  // the temporary file is gone

    // HasKey is false for a directory, yet loading treats it as unreadable and not as missing: the
    // result is 0 with a warning instead of the default 8. So a false HasKey does not promise that
    // a load will return the default.
    EXPECT_FALSE(store.HasKey("Key"));
    EXPECT_EQ(store.LoadInt("Key", 8), 0);
    EXPECT_THAT(TakeLog(), ElementsAre("warning: Save data unreadable: Key: Is a directory"));
}

// With a plain file where the folder should be, saving is an error and leaves that file untouched.
// Loading counts the key as missing, so the default comes back with an information line.
TEST_F(SaveStoreTest, FileInPlaceOfTheFolderFailsCleanly) {
    WriteBytes(Folder, "not a folder");
    SaveStore store(Folder);
    store.SaveBool("Flag", true);
    EXPECT_THAT(TakeLog(), ElementsAre("error: Save write failed: Flag: the data folder's path is not a folder"));
    EXPECT_EQ(ReadBytes(Folder), "not a folder");
    EXPECT_TRUE(store.LoadBool("Flag", true));
    EXPECT_THAT(TakeLog(), ElementsAre("info: Save key not found: Flag"));
}

// A save must either replace the file completely or leave the previous one as it was. The test
// fails a save at two stages, while writing the temporary file and while producing the JSON text,
// and compares the old bytes after each.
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
    EXPECT_THAT(TakeLog(), ElementsAre("error: Save write failed: Note: cannot write a temporary file: File too large"));
    EXPECT_EQ(ReadBytes(Folder / "Note"), old);
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Note"));
    EXPECT_EQ(store.LoadRecord("Note", NoteRecord{}), NoteRecord{"old"});

    // Content that cannot be written as UTF-8 JSON is refused before any file is touched.
    store.SaveRecord("Note", NoteRecord{"bad \xFF byte"});
    EXPECT_THAT(TakeLog(), ElementsAre("error: Save write failed: Note: text that is not valid UTF-8"));
    EXPECT_EQ(ReadBytes(Folder / "Note"), old);
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Note"));
}

// Deleting a key that has no file is silent, since the wanted state already holds. DeleteAll takes
// the files directly in the folder and does not descend into sub-folders.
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

// Something that exists but cannot be read must not pass for a missing key. If it did, the caller
// would get its defaults for flags and integers, with an information line in place of the warning.
TEST_F(SaveStoreTest, FilesThatExistButCannotBeReadAreUnreadableNeverMissing) {
    struct Row {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        std::string Reason;
    };
    // Opening a pipe for reading normally blocks until a writer appears, so a store that did so
    // would hang this test. The link's target is its own file name, which makes resolving it loop.
    // The last row adds up to 3 + 1 + 8388604 + 1 = 8388609 bytes, one more than 8 MiB.
    const std::vector<Row> rows = {
        {"folder in its place", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "Is a directory"},
        {"pipe in its place", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "Too many levels of symbolic links"},
        {"one byte over 8 MiB",
         [](const fs::path& p) { WriteBytes(p, BOM + "[" + std::string(8 * 1024 * 1024 - BOM.size() - 1, ' ') + "]"); },
         "larger than 8 MiB"},
    };
    const PartRecord defaultRecord{PartCategory::Engine, 9};
    const std::vector<PartRecord> defaultList = {{PartCategory::Wheel, 8}};
    // The pipe and the link need an existing parent, and creating them does not make one.
    fs::create_directories(Folder);
    SaveStore store(Folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const fs::path file = Folder / row.Name;
        row.Make(file);
        EXPECT_FALSE(store.LoadBool(row.Name, true));
        EXPECT_EQ(store.LoadInt(row.Name, 7), 0);
        EXPECT_EQ(store.LoadRecord(row.Name, defaultRecord), defaultRecord);
        EXPECT_EQ(store.LoadList(row.Name, defaultList), defaultList);
        EXPECT_EQ(TakeLog(),
                  std::vector<std::string>(4, "warning: Save data unreadable: " + std::string(row.Name) + ": " + row.Reason));
    }
}

// The counterpart of the row one byte over: 3 + 1 + 8388603 + 1 = 8388608 bytes, so the limit is
// inclusive and counts the mark. The default has one element, so an empty result shows the file
// was really read.
TEST_F(SaveStoreTest, FileOfExactly8MiBIsRead) {
    const std::string content = BOM + "[" + std::string(8 * 1024 * 1024 - BOM.size() - 2, ' ') + "]";
    WriteBytes(Folder / "List", content);
    SaveStore store(Folder);
    EXPECT_THAT(store.LoadList("List", std::vector<PartRecord>{{}}), IsEmpty());
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(SaveStoreTest, FileWithoutReadPermissionIsUnreadable) {
    // File permission bits do not stop root from reading, so the load would succeed and the checks
    // below would fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    SaveStore store(Folder);
    store.SaveInt("Coins", 5);
    fs::permissions(Folder / "Coins", fs::perms::none);
    EXPECT_EQ(store.LoadInt("Coins", 7), 0);
    EXPECT_THAT(TakeLog(), ElementsAre("warning: Save data unreadable: Coins: Permission denied"));
}

// Open deletes temporary files left by an earlier run, and matches their names strictly, because
// whatever it matches is gone. The kept names each miss the pattern in one respect, and a
// directory with a matching name stays as well.
TEST_F(SaveStoreTest, OpenLocksTheFolderAndRemovesOnlyItsOwnLeftovers) {
    const std::string leftover = Engine::SaveFiles::TempFileName(0x0123456789abcdefu);
    const std::vector<std::string> kept = {
        "Coins",
        ".merge-racer-0123456789abcde.tmp",    // 15 digits
        ".merge-racer-0123456789ABCDEF.tmp",   // not the store's digits
        ".merge-racer-0123456789abcdef.tmp~",  // another suffix
        "merge-racer-0123456789abcdef.tmp",    // another prefix
    };
    // The two leftovers hold cut-off JSON and nothing at all, the states an interrupted write can
    // leave; the file name decides, not the content.
    WriteBytes(Folder / leftover, BOM + "[{\"Level\":");
    WriteBytes(Folder / Engine::SaveFiles::TempFileName(42), "");
    for (const std::string& name : kept) WriteBytes(Folder / name, BOM + "3");
    const std::string folderLike = Engine::SaveFiles::TempFileName(7);
    fs::create_directories(Folder / folderLike);

    SaveStore store(Folder);
    // OpenState reports without opening, so it must still say NotOpened here.
    EXPECT_EQ(store.OpenState().Status, SaveStore::OpenStatus::NotOpened);
    EXPECT_EQ(store.Open().Status, SaveStore::OpenStatus::Opened);
    EXPECT_EQ(store.OpenState().Reason, "");

    std::vector<std::string> expected = kept;
    expected.push_back(folderLike);
    expected.emplace_back(".merge-racer.lock");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EntriesIn(Folder), expected);
    EXPECT_EQ(store.LoadInt("Coins", 0), 3);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// The lock belongs to a store object's lifetime. The first store is held by pointer so that the
// test can end it at a chosen moment.
TEST_F(SaveStoreTest, SecondStoreOnAnOpenFolderIsRefusedUntilTheFirstEnds) {
    auto first = std::make_unique<SaveStore>(Folder);
    ASSERT_EQ(first->Open().Status, SaveStore::OpenStatus::Opened);
    // A write of the first store's that is under way.
    const std::string pending = Engine::SaveFiles::TempFileName(99);
    WriteBytes(Folder / pending, BOM);

    SaveStore second(Folder);
    const SaveStore::OpenResult& refused = second.Open();
    EXPECT_EQ(refused.Status, SaveStore::OpenStatus::InUse);
    EXPECT_EQ(refused.Reason, "in use by another running game");
    // A refused store must not clean up: the temporary file may belong to a write the first store
    // is still doing. Removal is allowed only once the lock is held.
    EXPECT_TRUE(fs::exists(Folder / pending));
    // Asking again does not retry.
    EXPECT_EQ(second.Open().Status, SaveStore::OpenStatus::InUse);

    // Destroying the first store releases the lock. A new store is needed to see this, since the
    // second keeps its InUse answer. The pending file now has no living owner, and the third store
    // removes it as a leftover.
    first.reset();
    SaveStore third(Folder);
    EXPECT_EQ(third.Open().Status, SaveStore::OpenStatus::Opened);
    EXPECT_FALSE(fs::exists(Folder / pending));
}

// Problems in Open are reported through its status and reason and not through the log, which is
// why the log is expected to be empty after three failures.
TEST_F(SaveStoreTest, OpenCreatesTheFolderOrSaysWhyNot) {
    SaveStore nested(Folder / "deeper" / "still");
    EXPECT_EQ(nested.Open().Status, SaveStore::OpenStatus::Opened);
    EXPECT_THAT(EntriesIn(Folder / "deeper" / "still"), ElementsAre(".merge-racer.lock"));

    WriteBytes(Root / "plain-file", "x");
    SaveStore onAFile(Root / "plain-file");
    EXPECT_EQ(onAFile.Open().Status, SaveStore::OpenStatus::Failed);
    EXPECT_EQ(onAFile.OpenState().Reason, "the data folder's path is not a folder");

    // Here the parent is the plain file, so creating the folder fails with another reason than
    // when the path itself is a file.
    SaveStore underAFile(Root / "plain-file" / "save");
    EXPECT_EQ(underAFile.Open().Status, SaveStore::OpenStatus::Failed);
    EXPECT_EQ(underAFile.OpenState().Reason, "cannot create the data folder: Not a directory");

    // A directory under the lock file's name cannot be opened as a file, so Open fails instead of
    // carrying on without a lock.
    fs::create_directories(Root / "locked" / ".merge-racer.lock");
    SaveStore lockIsAFolder(Root / "locked");
    EXPECT_EQ(lockIsAFolder.Open().Status, SaveStore::OpenStatus::Failed);
    EXPECT_EQ(lockIsAFolder.OpenState().Reason, "cannot open the lock file: Is a directory");
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// Keys become file names directly, so a key could otherwise overwrite the lock or a temporary
// file. The journal name is refused although no such file exists here, which shows that the name
// is checked and not the folder's content.
TEST_F(SaveStoreTest, KeysNamedLikeTheStoresOwnFilesAreNotWritten) {
    SaveStore store(Folder);
    ASSERT_EQ(store.Open().Status, SaveStore::OpenStatus::Opened);
    const std::string lockBefore = ReadBytes(Folder / ".merge-racer.lock");
    for (const std::string& key : {std::string(".merge-racer.lock"), std::string(".merge-racer.journal"),
                                   Engine::SaveFiles::TempFileName(5)}) {
        SCOPED_TRACE(key);
        store.SaveInt(key, 1);
        EXPECT_THAT(TakeLog(), ElementsAre("error: Save write failed: " + key + ": the name of one of the store's own files"));
    }
    EXPECT_THAT(EntriesIn(Folder), ElementsAre(".merge-racer.lock"));

    store.SaveInt("Coins", 1);
    // Has to remove Coins but spare the lock file. If that went too, a second store could create
    // and lock a new file of the same name while this one still held the old lock.
    store.DeleteAll();
    EXPECT_THAT(EntriesIn(Folder), ElementsAre(".merge-racer.lock"));
    EXPECT_EQ(ReadBytes(Folder / ".merge-racer.lock"), lockBefore);
    // The lock still holds after DeleteAll.
    SaveStore second(Folder);
    EXPECT_EQ(second.Open().Status, SaveStore::OpenStatus::InUse);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// DeleteKey checks the reserved names as saving does, and logs an error instead of removing the
// lock under an open store.
TEST_F(SaveStoreTest, ReservedFilesInTheFolderAreNotDeletedByKey) {
    SaveStore store(Folder);
    ASSERT_EQ(store.Open().Status, SaveStore::OpenStatus::Opened);
    store.DeleteKey(".merge-racer.lock");
    EXPECT_THAT(TakeLog(),
                ElementsAre("error: Save delete failed: .merge-racer.lock: the name of one of the store's own files"));
    EXPECT_TRUE(fs::exists(Folder / ".merge-racer.lock"));
}

// Tries the data directory variable first and takes it as it stands, then XDG_DATA_HOME and HOME
// with sub-folders added, and last a folder relative to the working directory. An empty variable
// counts as unset, and a relative XDG_DATA_HOME is skipped in favour of HOME.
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
        // Created inside the loop so that each row's changes are undone before the next begins.
        // The three variables are set or cleared in each row, so the environment of the machine
        // running the test cannot affect the result.
        EnvironmentOverride environment;
        environment.Set("MERGE_RACER_DATA_DIR", row.DataDir);
        environment.Set("XDG_DATA_HOME", row.XdgDataHome);
        environment.Set("HOME", row.Home);
        // Paths are compared element by element, so the leading "./" of the last fallback is part
        // of what is checked.
        EXPECT_EQ(SaveStore::DefaultFolder(), row.Expected);
    }
}

}  // namespace
