#include "Model/BatchUtil.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdio>
#include <cstring>
#include <memory>

#include "Log/Log.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Util/StringUtil.h"

namespace ZELK {

bool SubTex::operator==(const SubTex& o) const
{
    return offsetX == o.offsetX && offsetY == o.offsetY && width == o.width && height == o.height &&
           sourceWidth == o.sourceWidth && sourceHeight == o.sourceHeight && x == o.x && y == o.y &&
           atlasWidth == o.atlasWidth && atlasHeight == o.atlasHeight;
}

namespace BatchUtil {

namespace {

using Node = rapidxml::xml_node<char>;

bool fail(const std::string& path)
{
    ZELK_LOG_ERROR("failed readSubInfo: %s", path.c_str());
    return false;
}

bool named(const Node* node, const char* name)
{
    return node && std::strcmp(node->name(), name) == 0;
}

bool pair(const Node* node, int32_t& a, int32_t& b)
{
    return node && std::sscanf(node->value(), "{%d,%d}", &a, &b) == 2;
}

// The value element after a key element with the given text, among the children of `dict`.
template <class Visit> void eachValue(Node* dict, Visit visit)
{
    Node* previous = nullptr;
    for (Node* child = dict->first_node(); child; child = child->next_sibling()) {
        if (previous && named(previous, "key") && !visit(std::string(previous->value()), child))
            return;
        previous = child;
    }
}

bool readText(const char* path, std::string& text)
{
    FileResourceManager* files = FileResourceManager::Instance();
    std::unique_ptr<DataStream> stream(files ? files->openResource(String(path)) : nullptr);
    if (!stream)
        return false;
    const String content = stream->getAsString();
    text.assign(content.data(), content.size());
    return true;
}

} // namespace

bool readPlistText(std::string text, const std::string& path, SubTexTable& table)
{
    rapidxml::xml_document<char> doc;
    try {
        doc.parse<0>(&text[0]);
    } catch (const rapidxml::parse_error&) {
        return fail(path);
    }
    Node* plist = doc.first_node("plist");
    Node* root = plist ? plist->first_node("dict") : nullptr;
    Node* firstKey = root ? root->first_node("key") : nullptr;
    if (!firstKey || std::strcmp(firstKey->value(), "frames") != 0)
        return fail(path);
    Node* frames = root->first_node("dict");
    Node* metadata = frames ? frames->next_sibling("dict") : nullptr;
    if (!metadata)
        return fail(path);
    int32_t atlasWidth = 0, atlasHeight = 0;
    eachValue(metadata, [&](const std::string& key, Node* value) {
        if (key != "size")
            return true;
        pair(value, atlasWidth, atlasHeight);
        return false;
    });
    if (atlasWidth == 0 && atlasHeight == 0)
        return fail(path);
    Node* frame = frames->first_node("dict");
    for (Node* key = frames->first_node("key"); key && frame;
         key = key->next_sibling("key"), frame = frame->next_sibling("dict")) {
        SubTex sub;
        sub.atlasWidth = atlasWidth;
        sub.atlasHeight = atlasHeight;
        bool ok = true;
        eachValue(frame, [&](const std::string& name, Node* value) {
            if (name == "spriteOffset")
                ok = pair(value, sub.offsetX, sub.offsetY);
            else if (name == "spriteSize")
                ok = pair(value, sub.width, sub.height);
            else if (name == "spriteSourceSize")
                ok = pair(value, sub.sourceWidth, sub.sourceHeight);
            else if (name == "textureRect") {
                int32_t w = 0, h = 0;
                // A rotated frame stores its size swapped: it cannot be placed as it is.
                ok = std::sscanf(value->value(), "{{%d,%d},{%d,%d}}", &sub.x, &sub.y, &w, &h) == 4 &&
                     w == sub.width && h == sub.height;
            }
            return ok;
        });
        if (!ok)
            return fail(path);
        table[key->value()] = sub;
    }
    return true;
}

bool readFreeTexturePackerText(std::string text, const std::string& path, SubTexTable& table)
{
    rapidxml::xml_document<char> doc;
    try {
        doc.parse<0>(&text[0]);
    } catch (const rapidxml::parse_error&) {
        return fail(path);
    }
    Node* atlas = doc.first_node("TextureAtlas");
    if (!atlas)
        return fail(path);
    auto number = [](const rapidxml::xml_attribute<char>* a) {
        return StringUtil::ParseInt(String(a->value()), 0);
    };
    int32_t atlasWidth = 0, atlasHeight = 0;
    for (auto* a = atlas->first_attribute(); a; a = a->next_attribute()) {
        if (std::strcmp(a->name(), "width") == 0)
            atlasWidth = number(a);
        else if (std::strcmp(a->name(), "height") == 0)
            atlasHeight = number(a);
    }
    for (Node* sprite = atlas->first_node("sprite"); sprite; sprite = sprite->next_sibling("sprite")) {
        SubTex sub;
        sub.atlasWidth = atlasWidth;
        sub.atlasHeight = atlasHeight;
        std::string name;
        int32_t oX = 0, oY = 0;
        for (auto* a = sprite->first_attribute(); a; a = a->next_attribute()) {
            const std::string attribute = a->name();
            if (attribute == "n") {
                name = a->value();
                name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
            } else if (attribute == "x") {
                sub.x = number(a);
            } else if (attribute == "y") {
                sub.y = number(a);
            } else if (attribute == "w") {
                sub.width = sub.sourceWidth = number(a);
            } else if (attribute == "h") {
                sub.height = sub.sourceHeight = number(a);
            } else if (attribute == "oX") {
                oX = number(a);
            } else if (attribute == "oY") {
                oY = number(a);
            } else if (attribute == "oW") {
                sub.sourceWidth = number(a);
            } else if (attribute == "oH") {
                sub.sourceHeight = number(a);
            }
        }
        sub.offsetX = sub.width / 2 - sub.sourceWidth / 2 + oX;
        sub.offsetY = sub.height / 2 - sub.sourceHeight / 2 + oY;
        table[name] = sub;
    }
    return true;
}

bool readSubInfoFromPlist(const char* path, SubTexTable& table)
{
    std::string text;
    return readText(path, text) ? readPlistText(std::move(text), path, table) : fail(path);
}

bool readSubInfoFromFreeTexturePackerXml(const char* path, SubTexTable& table)
{
    std::string text;
    return readText(path, text) ? readFreeTexturePackerText(std::move(text), path, table) : fail(path);
}

} // namespace BatchUtil
} // namespace ZELK
