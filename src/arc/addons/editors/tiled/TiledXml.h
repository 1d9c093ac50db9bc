#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace arc {

/// How the level reader fetches attributes, children and text from level documents, with the failure text of
/// each access, and the number parses every reader class shares. Names match exactly, with case.
class TiledXml {
public:
    /// Parses a whole document; throws "Invalid XML: " and the parser's reason when the text is not well formed.
    static std::shared_ptr<pugi::xml_document> parse(std::string_view text);

    /// The element's name; "Document" for a document. Throws "Bad node type, expected Element but found " and the
    /// kind for any other node.
    static std::string name(pugi::xml_node node);
    /// "Document", "Element", "PCData", "CData", "Comment", "DocType" or "ProcessingInstruction".
    static std::string kindName(pugi::xml_node node);
    /// Throws "Invalid nodeType " and the kind unless the node is a document or an element.
    static void requireContainer(pugi::xml_node node);

    /// The attribute's text; throws "<element> is missing attribute <name>" when absent.
    static std::string attribute(pugi::xml_node node, const char* name);
    static bool        hasAttribute(pugi::xml_node node, const char* name);
    /// The first child element of that name; throws "<element> is missing element <name>" when there is none.
    static pugi::xml_node child(pugi::xml_node node, const char* name);
    static bool           hasChild(pugi::xml_node node, const char* name);
    /// The text of the element's single text or CDATA child; throws "<element> does not have data" without one
    /// and "<element> does not only have data" when there is more.
    static std::string innerText(pugi::xml_node node);

    /// The leading integer of the text: decimal after optional white space and sign, clamped to 32 bits signed;
    /// hexadecimal when the text starts with "0x" or "0X", read unsigned (clamped) and taken as 32 bits signed.
    /// 0 when there is no leading number.
    static int32_t parseInt(std::string_view text);
    /// A stored tile value, its flip flags in the top three bits: the leading integer as `parseInt` reads it, but
    /// decimal taken as 32 bits from -2147483648 to 4294967295 (clamped past that), so an id with bit 31 set reads
    /// as written unsigned.
    static uint32_t parseStored(std::string_view text);
    /// The leading decimal floating-point number of the text; NaN when there is none.
    static double parseNumber(std::string_view text);
    /// Trimmed text of an optional "-" and decimal digits only; throws "NumberFormatError" for anything else and
    /// "NumberFormatError: Overflow" / "NumberFormatError: Underflow" beyond 64 bits signed.
    static int64_t parseInt64(std::string_view text);

    /// The required attribute's integer parse. A number past 32 bits (decimal past the signed range, hexadecimal past
    /// 0xFFFFFFFF) throws "<element> attribute <name> does not fit in 32 bits" instead of being clamped.
    static int32_t intAttribute(pugi::xml_node node, const char* name);
    /// The attribute's integer parse as `intAttribute` reads it when present, else `fallback`.
    static int32_t intOr(pugi::xml_node node, const char* name, int32_t fallback);
    /// The attribute's number parse when present, else `fallback`.
    static double numberOr(pugi::xml_node node, const char* name, double fallback);
    /// The attribute's text when present, else `fallback`.
    static std::string textOr(pugi::xml_node node, const char* name, const std::string& fallback);
};

}  // namespace arc
