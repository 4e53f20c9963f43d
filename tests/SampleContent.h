#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The sample content tree in content/, as scripts/serve-content.sh serves it: the files of
// content/cdn/html5-common/ as they are, and the catalogue generated from its template for
// the address it is served at.
namespace samplecontent {

inline std::string ReadSource(const std::string& relative)
{
    std::ifstream in(std::string(TILEHAVEN_SOURCE_DIR) + "/content/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file under content/cdn/html5-common/; empty when there is none.
inline std::string File(const std::string& name) { return ReadSource("cdn/html5-common/" + name); }

// ourgames.json for a server whose base address (ending in /cdn/html5-common/) is `address`.
inline std::string Catalogue(const std::string& address)
{
    std::string text = ReadSource("ourgames.json.in");
    const std::string token = "@SERVER_ADDRESS@";
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + address.size()))
        text.replace(at, token.size(), address);
    return text;
}

} // namespace samplecontent
