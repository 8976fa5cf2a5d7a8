// velk-stringtables <out-dir> <table.json>...
//
// Turns each string table (JSON: field -> language -> text, fields in their
// stored order) into a typed record and its accessor:
//   device_l.json -> <out>/i18n/device_l.h  (struct DeviceL, deviceL())
//                    <out>/device_l.cpp
// and writes <out>/string_tables_registry.cpp, the list of every table that
// tests walk. A file is rewritten only when its text changes, so editing one
// table rebuilds only what uses it.
//
// A plural field gives each language a list of forms instead of one text
// (see i18n/plural_forms.h); it becomes a PluralForms member.
//
// The generator checks the shape only (a ru record, known language codes,
// field names that are identifiers, a field plural in every language or in
// none); the i18n tests check the texts and the number of forms.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

const std::vector<std::string> kLanguages = {"ru", "uz", "en", "es", "pt", "tr", "ar", "id", "vi", "fr"};

struct Table
{
    std::string file;     // device_l
    std::string type;     // DeviceL
    std::string accessor; // deviceL
    std::vector<std::string> languages;
    std::vector<std::string> fields;
    std::vector<bool> plural; // per field: lists of forms
    Json texts;
    bool hasPlural() const { return std::find(plural.begin(), plural.end(), true) != plural.end(); }
};

[[noreturn]] void fail(const std::string &message)
{
    std::cerr << "velk-stringtables: " << message << '\n';
    std::exit(1);
}

// Field names become C++ members: the language's own words are refused here
// rather than as a compile error in generated code.
bool isKeyword(const std::string &name)
{
    static const char *const keywords[] = {
        "alignas", "alignof", "and",       "asm",       "auto",     "bool",      "break",     "case",
        "catch",   "char",    "class",     "concept",   "const",    "consteval", "constexpr", "continue",
        "default", "delete",  "do",        "double",    "else",     "enum",      "explicit",  "export",
        "extern",  "false",   "float",     "for",       "friend",   "goto",      "if",        "inline",
        "int",     "long",    "mutable",   "namespace", "new",      "not",       "nullptr",   "operator",
        "or",      "private", "protected", "public",    "register", "requires",  "return",    "short",
        "signed",  "sizeof",  "static",    "struct",    "switch",   "template",  "this",      "throw",
        "true",    "try",     "typedef",   "typeid",    "typename", "union",     "unsigned",  "using",
        "virtual", "void",    "volatile",  "while",     "xor",      "signals",   "slots",     "emit",
    };
    return std::find(std::begin(keywords), std::end(keywords), name) != std::end(keywords);
}

bool isIdentifier(const std::string &name)
{
    if (isKeyword(name))
        return false;
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// device_l -> DeviceL; l -> L.
std::string typeName(const std::string &file)
{
    std::string out;
    bool upper = true;
    for (char c : file) {
        if (c == '_') {
            upper = true;
            continue;
        }
        out += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

std::string accessorName(const std::string &type)
{
    std::string out = type;
    out[0] = char(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

// A UTF-16 literal body: UTF-8 passes through, quotes, backslashes and control
// characters are escaped.
std::string literal(const std::string &text)
{
    std::string out = "u\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
                out += "\" u\""; // ends the escape before the next character
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
    return out;
}

// How many UTF-16 code units the UTF-8 `text` takes.
size_t utf16Length(const std::string &text)
{
    size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

// `{u"text", length}`: a text of the constant table.
std::string entry(const std::string &text)
{
    return "{" + literal(text) + ", " + std::to_string(utf16Length(text)) + "}";
}

Table readTable(const fs::path &path)
{
    std::ifstream in(path);
    if (!in)
        fail("cannot read " + path.string());
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.empty())
        fail(path.string() + ": expected an object of fields");
    Table t;
    t.file = path.stem().string();
    t.type = typeName(t.file);
    t.accessor = accessorName(t.type);
    std::vector<bool> present(kLanguages.size(), false);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!isIdentifier(it.key()))
            fail(path.string() + ": field \"" + it.key() + "\" is not an identifier");
        if (!it->is_object())
            fail(path.string() + ": field \"" + it.key() + "\" must map languages to texts");
        const bool plural = !it->empty() && it->begin()->is_array();
        for (auto lang = it->begin(); lang != it->end(); ++lang) {
            const auto at = std::find(kLanguages.begin(), kLanguages.end(), lang.key());
            if (at == kLanguages.end())
                fail(path.string() + ": unknown language \"" + lang.key() + "\" in " + it.key());
            if (plural) {
                const bool forms =
                    lang->is_array() && !lang->empty() &&
                    std::all_of(lang->begin(), lang->end(), [](const Json &f) { return f.is_string(); });
                if (!forms)
                    fail(path.string() + ": " + it.key() + "." + lang.key() + " is not a list of forms");
            } else if (!lang->is_string()) {
                fail(path.string() + ": " + it.key() + "." + lang.key() + " is not text");
            }
            present[size_t(at - kLanguages.begin())] = true;
        }
        t.fields.push_back(it.key());
        t.plural.push_back(plural);
    }
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        if (present[i])
            t.languages.push_back(kLanguages[i]);
    }
    if (!present[0])
        fail(path.string() + ": a table needs its ru record");
    t.texts = std::move(j);
    return t;
}

void writeIfChanged(const fs::path &path, const std::string &text)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text)
                return;
        }
    }
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        fail("cannot write " + path.string());
}

std::string header(const Table &t)
{
    std::ostringstream o;
    o << "// Generated from src/i18n/" << t.file << ".json by velk-stringtables: edit the JSON, not this.\n"
      << "#pragma once\n\n#include <QString>\n#include <QStringView>\n\n";
    if (t.hasPlural())
        o << "#include \"i18n/plural_forms.h\"\n\n";
    o << "namespace velk::i18n {\n\n"
      << "struct StringTableInfo;\n\n"
      << "// Languages: ";
    for (size_t i = 0; i < t.languages.size(); ++i)
        o << (i ? ", " : "") << t.languages[i];
    o << ".\nstruct " << t.type << "\n{\n";
    for (size_t k = 0; k < t.fields.size(); ++k)
        o << (t.plural[k] ? "    PluralForms " : "    QString ") << t.fields[k] << ";\n";
    o << "};\n\n"
      << "// The record of the current interface language; the ru record when the table has none.\n"
      << "const " << t.type << " &" << t.accessor << "();\n"
      << "// The record of `language`; the ru record when the table has none.\n"
      << "const " << t.type << " &" << t.accessor << "(QStringView language);\n"
      << "// The table seen as rows and columns, for the checks over every table.\n"
      << "const StringTableInfo &" << t.accessor << "Info();\n\n"
      << "} // namespace velk::i18n\n";
    return o.str();
}

// The texts are constant data, made into the records' strings by one loop
// when a table is first read: a record table written as an initialiser of
// strings made the compiler write a constructor and its clean-up for every
// text, and each of the seventy-odd tables took half a minute to compile.
// A string over constant data is what a literal string is.
std::string body(const Table &t)
{
    std::ostringstream o;
    o << "// From src/i18n/" << t.file << ".json.\n"
      << "namespace velk::i18n {\n\n"
      << "namespace {\n\nnamespace " << t.file << "_table {\n\n"
      << "constexpr const char16_t *kLanguages[] = {";
    for (size_t i = 0; i < t.languages.size(); ++i)
        o << (i ? ", " : "") << "u\"" << t.languages[i] << '"';
    o << "};\n\n"
      << "constexpr const char *kFieldNames[] = {\n";
    for (const auto &field : t.fields)
        o << "    \"" << field << "\",\n";
    o << "};\n\n"
      << "// The texts by language, then field; a plural field's place is empty.\n"
      << "// Plain pointers and lengths: a string view made from each literal\n"
      << "// would make the compiler instantiate a template per length.\n"
      << "struct Text\n{\n    const char16_t *text;\n    qsizetype size;\n};\n\n"
      << "constexpr Text kTexts[][" << t.fields.size() << "] = {\n";
    for (const auto &lang : t.languages) {
        o << "    {\n        // " << lang << "\n";
        for (size_t k = 0; k < t.fields.size(); ++k) {
            const Json &row = t.texts[t.fields[k]];
            const auto it = row.find(lang);
            const bool text = !t.plural[k] && it != row.end();
            o << "        " << entry(text ? it->get<std::string>() : std::string()) << ",\n";
        }
        o << "    },\n";
    }
    o << "};\n\n"
      << "// The text fields; none for a plural field.\n"
      << "QString " << t.type << "::*const kFields[] = {\n";
    for (size_t k = 0; k < t.fields.size(); ++k)
        o << "    " << (t.plural[k] ? std::string("nullptr") : "&" + t.type + "::" + t.fields[k]) << ",\n";
    o << "};\n\n";
    if (t.hasPlural()) {
        o << "// The plural fields; none for a text field.\n"
          << "PluralForms " << t.type << "::*const kPlurals[] = {\n";
        for (size_t k = 0; k < t.fields.size(); ++k)
            o << "    " << (t.plural[k] ? "&" + t.type + "::" + t.fields[k] : std::string("nullptr"))
              << ",\n";
        o << "};\n\n";
    }
    o << "QString constant(Text text)\n{\n"
      << "    return QString::fromRawData(reinterpret_cast<const QChar *>(text.text), text.size);\n}\n\n"
      << "const " << t.type << " *records()\n{\n"
      << "    static const auto table = [] {\n"
      << "        std::array<" << t.type << ", std::size(kLanguages)> made;\n"
      << "        for (size_t language = 0; language < made.size(); ++language) {\n"
      << "            for (size_t field = 0; field < std::size(kFields); ++field) {\n"
      << "                if (kFields[field])\n"
      << "                    made[language].*kFields[field] = constant(kTexts[language][field]);\n"
      << "            }\n"
      << "        }\n";
    for (size_t l = 0; l < t.languages.size(); ++l) {
        const std::string &lang = t.languages[l];
        for (size_t k = 0; k < t.fields.size(); ++k) {
            if (!t.plural[k])
                continue;
            // A language without forms of its own takes the Russian ones
            // with the Russian rule, as a text falls back to Russian.
            const Json &row = t.texts[t.fields[k]];
            const auto it = row.find(lang);
            const bool own = it != row.end();
            const Json &forms = own ? *it : row["ru"];
            o << "        made[" << l << "]." << t.fields[k] << " = PluralForms(u\""
              << (own ? lang : std::string("ru")) << "\", {";
            for (size_t n = 0; n < forms.size(); ++n)
                o << (n ? ", " : "") << "constant(" << entry(forms[n].get<std::string>()) << ")";
            o << "});\n";
        }
    }
    o << "        return made;\n"
      << "    }();\n"
      << "    return table.data();\n}\n\n"
      << "} // namespace " << t.file << "_table\n\n} // namespace\n\n"
      << "const " << t.type << " &" << t.accessor << "(QStringView language)\n{\n"
      << "    using namespace " << t.file << "_table;\n"
      << "    for (size_t i = 0; i < std::size(kLanguages); ++i) {\n"
      << "        if (language == QStringView(kLanguages[i]))\n"
      << "            return records()[i];\n"
      << "    }\n"
      << "    return records()[0];   // ru\n}\n\n"
      << "const " << t.type << " &" << t.accessor << "()\n{\n"
      << "    return " << t.accessor << "(currentLanguage());\n}\n\n"
      << "const StringTableInfo &" << t.accessor << "Info()\n{\n"
      << "    using namespace " << t.file << "_table;\n"
      << "    static const StringTableInfo info = [] {\n"
      << "        StringTableInfo i;\n"
      << "        i.name = QStringLiteral(\"" << t.type << "\");\n"
      << "        for (const char16_t *code : kLanguages)\n"
      << "            i.languages.append(QString::fromUtf16(code));\n"
      << "        for (const char *field : kFieldNames)\n"
      << "            i.fields.append(QString::fromLatin1(field));\n"
      << "        i.text = [](qsizetype language, qsizetype field) -> QString {\n"
      << "            return kFields[field] ? records()[language].*kFields[field] : QString();\n"
      << "        };\n";
    if (t.hasPlural()) {
        o << "        i.forms = [](qsizetype language, qsizetype field) -> QStringList {\n"
          << "            return kPlurals[field] ? (records()[language].*kPlurals[field]).forms() : "
             "QStringList();\n"
          << "        };\n";
    } else {
        o << "        i.forms = [](qsizetype, qsizetype) { return QStringList(); };\n";
    }
    o << "        return i;\n"
      << "    }();\n"
      << "    return info;\n}\n\n"
      << "} // namespace velk::i18n\n";
    return o.str();
}

// Tables compiled ten to a unit: each unit pays for the common headers once,
// and seventy-odd units of their own made a cold build spend minutes on
// them. Editing one table rebuilds its unit only. The build lists the units
// by the same count (cmake/stringtables.cmake).
constexpr size_t kTablesPerUnit = 10;

std::string unit(const std::vector<Table> &tables, size_t first)
{
    const size_t end = std::min(tables.size(), first + kTablesPerUnit);
    std::ostringstream o;
    o << "// Generated by velk-stringtables from src/i18n: edit the JSON, not this.\n";
    for (size_t i = first; i < end; ++i)
        o << "#include \"i18n/" << tables[i].file << ".h\"\n";
    o << "\n#include \"i18n/current_language.h\"\n#include \"i18n/string_table.h\"\n\n#include <array>\n";
    for (size_t i = first; i < end; ++i)
        o << "\n" << body(tables[i]);
    return o.str();
}

std::string registry(const std::vector<Table> &tables)
{
    std::ostringstream o;
    o << "// Generated by velk-stringtables: every string table of src/i18n.\n"
      << "#include \"i18n/string_table.h\"\n\n";
    for (const auto &t : tables)
        o << "#include \"i18n/" << t.file << ".h\"\n";
    o << "\nnamespace velk::i18n {\n\nconst QList<const StringTableInfo *> &allStringTables()\n{\n"
      << "    static const QList<const StringTableInfo *> tables = {\n";
    for (const auto &t : tables)
        o << "        &" << t.accessor << "Info(),\n";
    o << "    };\n    return tables;\n}\n\n} // namespace velk::i18n\n";
    return o.str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        fail("usage: velk-stringtables <out-dir> <table.json>...");
    const fs::path out = argv[1];
    std::vector<Table> tables;
    for (int i = 2; i < argc; ++i)
        tables.push_back(readTable(argv[i]));
    std::sort(tables.begin(), tables.end(), [](const Table &a, const Table &b) { return a.file < b.file; });
    for (const auto &t : tables)
        writeIfChanged(out / "i18n" / (t.file + ".h"), header(t));
    for (size_t first = 0; first < tables.size(); first += kTablesPerUnit)
        writeIfChanged(out / ("string_tables_" + std::to_string(first / kTablesPerUnit) + ".cpp"),
                       unit(tables, first));
    writeIfChanged(out / "string_tables_registry.cpp", registry(tables));
    return 0;
}
