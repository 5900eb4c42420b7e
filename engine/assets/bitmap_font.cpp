// The text .fnt bitmap-font reader: one tag per line followed by key=value fields.
#include "engine/assets/bitmap_font.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

// Page ids beyond this are taken as damage, not as a font with thousands of pictures.
constexpr int kMaxPages = 256;
// Caps the messages only: later errors are still counted and parsing goes on to the end of the
// text.
constexpr int kMaxReportedErrors = 20;

struct Field {
    std::string key, value;
};

struct Line {
    std::string tag;
    std::vector<Field> fields;
};

// Carriage return counts as blank, so a file with CRLF line ends does not carry it into the last
// value of a line.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// parse cuts the text into lines, split turns each into a tag and fields, and the reader for that
// tag writes straight into the caller's data. A bad line or number is reported and left out
// without stopping the rest; haveCommon and the page list alone decide the final result.
class Parser {
  public:
    explicit Parser(std::string* error) : error(error) {}

    void report(int lineNumber, const std::string& message) {
        ++errorCount;
        // Error 21 still passes this test, so that it can append the "..." below; from error 22 on
        // nothing more is added.
        if (!error || errorCount > kMaxReportedErrors + 1) return;
        if (!error->empty()) *error += "\n";
        *error += errorCount > kMaxReportedErrors
                      ? std::string("...")
                      : "line " + std::to_string(lineNumber) + ": " + message;
    }

    // Splits "tag key=value key="quoted value" ..."; a bare word without '=' is skipped.
    Line split(const std::string& text, int lineNumber) {
        Line line;
        size_t i = 0, n = text.size();
        while (i < n && isBlank(text[i])) ++i;
        while (i < n && !isBlank(text[i])) line.tag += text[i++];
        while (i < n) {
            while (i < n && isBlank(text[i])) ++i;
            // Trailing blanks end here; without this test they would be reported as a field with
            // an empty key.
            if (i >= n) break;
            Field field;
            while (i < n && !isBlank(text[i]) && text[i] != '=') field.key += text[i++];
            if (i >= n || text[i] != '=') {
                report(lineNumber, "field \"" + field.key + "\" without a value");
                continue;
            }
            ++i;  // '='
            if (i < n && text[i] == '"') {
                // Quotes let a value hold blanks and '=': face="My Font" size=12 gives My Font and
                // then 12. There is no escape, so the first quote after the opening one ends the
                // value.
                size_t close = text.find('"', i + 1);
                if (close == std::string::npos) {
                    report(lineNumber, "unterminated quote in \"" + field.key + "\"");
                    // The rest of the line becomes the value, and the field is still stored after
                    // the report.
                    field.value = text.substr(i + 1);
                    i = n;
                } else {
                    field.value = text.substr(i + 1, close - i - 1);
                    i = close + 1;
                }
            } else {
                while (i < n && !isBlank(text[i])) field.value += text[i++];
            }
            line.fields.push_back(std::move(field));
        }
        return line;
    }

    // Accepts a value only when strtol uses all of it and the result fits an int: "12" and "-3"
    // pass, while "", "12px" and "3000000000" are reported and give nullopt.
    std::optional<int> number(const Field& field, int lineNumber) {
        const char* begin = field.value.c_str();
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
        // make a good number look bad.
        errno = 0;
        long v = std::strtol(begin, &end, 10);
        if (field.value.empty() || end == begin || *end != '\0' || errno == ERANGE || v < INT_MIN ||
            v > INT_MAX) {
            report(lineNumber, "bad number " + field.key + "=" + field.value);
            return std::nullopt;
        }
        return int(v);
    }

    // Stores the field's number when it is one; a malformed number leaves the default.
    void assign(const Field& field, int lineNumber, int* target) {
        if (auto v = number(field, lineNumber)) *target = *v;
    }

    void readInfo(const Line& line, int lineNumber, BitmapFontData& out) {
        for (const Field& f : line.fields) {
            if (f.key == "face") out.face = f.value;
            if (f.key == "size") assign(f, lineNumber, &out.size);
        }
    }

    void readCommon(const Line& line, int lineNumber, BitmapFontData& out) {
        for (const Field& f : line.fields) {
            if (f.key == "lineHeight") assign(f, lineNumber, &out.lineHeight);
            if (f.key == "base") assign(f, lineNumber, &out.base);
            if (f.key == "scaleW") assign(f, lineNumber, &out.scaleW);
            if (f.key == "scaleH") assign(f, lineNumber, &out.scaleH);
        }
        // The presence of the line is what counts: fields that are absent or malformed keep their
        // defaults and the font can still be valid.
        haveCommon = true;
    }

    void readPage(const Line& line, int lineNumber, BitmapFontData& out) {
        std::optional<int> id;
        std::optional<std::string> file;
        for (const Field& f : line.fields) {
            if (f.key == "id") id = number(f, lineNumber);
            if (f.key == "file") file = f.value;
        }
        // The range check comes before the id is used as a size, so a damaged id cannot ask for a
        // huge vector or turn negative into one.
        if (!id || *id < 0 || *id >= kMaxPages || !file || file->empty()) {
            report(lineNumber, "page line without a usable id and file");
            return;
        }
        // The id is the index, so page lines may come in any order. Page 2 arriving first grows
        // the list to three entries and leaves 0 and 1 empty until their own lines fill them.
        if (out.pages.size() <= size_t(*id)) out.pages.resize(size_t(*id) + 1);
        out.pages[size_t(*id)] = *file;
    }

    void readChar(const Line& line, int lineNumber, BitmapFontData& out) {
        BitmapFontChar c;
        bool haveId = false;
        for (const Field& f : line.fields) {
            if (f.key == "id") {
                if (auto v = number(f, lineNumber)) {
                    c.id = *v;
                    haveId = true;
                }
            }
            if (f.key == "x") assign(f, lineNumber, &c.x);
            if (f.key == "y") assign(f, lineNumber, &c.y);
            if (f.key == "width") assign(f, lineNumber, &c.width);
            if (f.key == "height") assign(f, lineNumber, &c.height);
            if (f.key == "xoffset") assign(f, lineNumber, &c.xoffset);
            if (f.key == "yoffset") assign(f, lineNumber, &c.yoffset);
            if (f.key == "xadvance") assign(f, lineNumber, &c.xadvance);
            if (f.key == "page") assign(f, lineNumber, &c.page);
        }
        if (!haveId) {
            report(lineNumber, "char line without an id");
            return;
        }
        // Only the id is required; the other fields keep 0 when absent or malformed. A repeated id
        // replaces the earlier entry.
        out.chars[c.id] = c;
    }

    void readKerning(const Line& line, int lineNumber, BitmapFontData& out) {
        std::optional<int> first, second, amount;
        for (const Field& f : line.fields) {
            if (f.key == "first") first = number(f, lineNumber);
            if (f.key == "second") second = number(f, lineNumber);
            if (f.key == "amount") amount = number(f, lineNumber);
        }
        if (!first || !second || !amount) {
            report(lineNumber, "kerning line without first, second and amount");
            return;
        }
        // The order of the pair matters: (65, 86) and (86, 65) are separate entries. A repeated
        // pair keeps the last amount.
        out.kernings[{*first, *second}] = *amount;
    }

    bool parse(const std::string& text, BitmapFontData& out) {
        int lineNumber = 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            ++lineNumber;
            Line line = split(text.substr(start, end - start), lineNumber);
            // Steps over the newline; when the last line has none, start becomes size + 1 and the
            // loop ends.
            start = end + 1;
            if (line.tag == "info") {
                readInfo(line, lineNumber, out);
            } else if (line.tag == "common") {
                readCommon(line, lineNumber, out);
            } else if (line.tag == "page") {
                readPage(line, lineNumber, out);
            } else if (line.tag == "char") {
                readChar(line, lineNumber, out);
            } else if (line.tag == "kerning") {
                readKerning(line, lineNumber, out);
            } else if (!line.tag.empty() && line.tag != "chars" && line.tag != "kernings") {
                // Blank lines have an empty tag and pass silently, as do chars and kernings lines,
                // whose fields are not needed because the maps grow on their own.
                report(lineNumber, "unknown line \"" + line.tag + "\"");
            }
        }
        if (!haveCommon) report(lineNumber, "no common line");
        // An empty entry marks an id that was skipped, so a font with pages 0 and 2 but no 1 fails
        // here, as does one with no pages.
        bool pagesComplete = !out.pages.empty();
        for (const std::string& page : out.pages) pagesComplete = pagesComplete && !page.empty();
        if (!pagesComplete) report(lineNumber, "missing page files");
        return haveCommon && pagesComplete;
    }

  private:
    std::string* error;
    int errorCount = 0;
    bool haveCommon = false;
};

}  // namespace

// Earlier contents of out are dropped first, and out may be partly filled even when the result is
// false. A true result can still come with messages in error, for lines or numbers that were
// skipped.
bool parseBitmapFont(const std::string& text, BitmapFontData& out, std::string* error) {
    if (error) error->clear();
    out = BitmapFontData{};
    Parser parser(error);
    return parser.parse(text, out);
}

}  // namespace engine
