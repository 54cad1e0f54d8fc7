#ifndef KAVREL_TESTS_SUPPORT_REGISTERS_H
#define KAVREL_TESTS_SUPPORT_REGISTERS_H

// The SMPTE Metadata Registers (Groups.xml, Elements.xml, Types.xml,
// Labels.xml in the directory named by KAVREL_REGISTERS_DIR), read by a
// small reader of their regular layout: one Entry per element, fields as
// plain child elements, a group's properties as Records in Contents. Tests
// check the library's tables against these published facts.
//
//     if (!Registers::available()) GTEST_SKIP();
//     for (Registers::Entry const& group : Registers::read("Groups.xml")) ... group.field("Parent") ...

#include "CorpusWalk.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Registers
{

typedef std::array<unsigned char, 16> Bytes16;

struct Entry
{
    std::map<std::string, std::string> fields;            // the entry's own plain children
    std::vector<std::map<std::string, std::string> > records; // Contents/Record of a group

    /// The field's text; empty when the entry has none.
    std::string field(std::string const& name) const
    {
        auto const it = fields.find(name);
        return it == fields.end() ? std::string() : it->second;
    }
};

inline std::string directory()
{
#ifdef KAVREL_REGISTERS_DIR
    return KAVREL_REGISTERS_DIR;
#else
    return std::string();
#endif
}

inline bool available()
{
    std::string contents;
    return !directory().empty() && CorpusWalk::readFile(directory() + "/Groups.xml", contents);
}

namespace Detail
{

/// The plain children <name>text</name> of part, in order; nested lists
/// (Contents, Facets) are skipped whole.
inline std::map<std::string, std::string> children(std::string const& part)
{
    std::map<std::string, std::string> result;
    std::size_t at = 0;
    while ((at = part.find('<', at)) != std::string::npos)
    {
        std::size_t const close = part.find('>', at);
        if (close == std::string::npos)
            break;
        std::string const name = part.substr(at + 1, close - at - 1);
        if (name.empty() || name[0] == '/' || name[0] == '!' || name.back() == '/')
        {
            at = close + 1;
            continue;
        }
        std::string const end = "</" + name + ">";
        std::size_t const stop = part.find(end, close);
        if (stop == std::string::npos)
            throw std::runtime_error("register entry without </" + name + ">");
        if (name != "Contents" && name != "Facets")
            result.emplace(name, part.substr(close + 1, stop - close - 1));
        at = stop + end.size();
    }
    return result;
}

} // namespace Detail

/// Every entry of one register file, in file order.
inline std::vector<Entry> read(std::string const& file)
{
    std::string text;
    if (!CorpusWalk::readFile(directory() + "/" + file, text))
        throw std::runtime_error("cannot read the register " + file);
    std::vector<Entry> entries;
    std::size_t at = 0;
    while ((at = text.find("<Entry>", at)) != std::string::npos)
    {
        std::size_t const end = text.find("</Entry>", at);
        if (end == std::string::npos)
            throw std::runtime_error("register entry without end in " + file);
        std::string const body = text.substr(at + 7, end - at - 7);
        Entry entry;
        entry.fields = Detail::children(body);
        std::size_t const contents = body.find("<Contents>");
        if (contents != std::string::npos)
        {
            std::size_t record = contents;
            while ((record = body.find("<Record>", record)) != std::string::npos)
            {
                std::size_t const stop = body.find("</Record>", record);
                entry.records.push_back(Detail::children(body.substr(record + 8, stop - record - 8)));
                record = stop;
            }
        }
        entries.push_back(entry);
        at = end;
    }
    return entries;
}

/// The 16 bytes of a label written urn:smpte:ul:xxxxxxxx.xxxxxxxx.xxxxxxxx.xxxxxxxx.
inline Bytes16 bytes(std::string const& urn)
{
    std::string const prefix = "urn:smpte:ul:";
    if (urn.compare(0, prefix.size(), prefix) != 0)
        throw std::runtime_error("not a register label: " + urn);
    std::string digits;
    for (std::size_t i = prefix.size(); i < urn.size(); ++i)
        if (urn[i] != '.')
            digits += urn[i];
    if (digits.size() != 32)
        throw std::runtime_error("not a register label: " + urn);
    Bytes16 result{};
    for (std::size_t i = 0; i < 16; ++i)
        result[i] = static_cast<unsigned char>(std::stoul(digits.substr(2 * i, 2), nullptr, 16));
    return result;
}

/// A group's label as a set key of a local set with 2-byte tags and lengths:
/// byte 5 0x53 where the register leaves the coding open (0x7f).
inline Bytes16 setKey(std::string const& urn)
{
    Bytes16 key = bytes(urn);
    if (key[5] == 0x7f)
        key[5] = 0x53;
    return key;
}

} // namespace Registers

#endif
