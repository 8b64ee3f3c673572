#include "parts_file.h"

#include "gen_options.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ferrolay::cli {

namespace {

// Options that steer a batch or the program itself, never one part.
constexpr std::string_view kNotForAPart[]
    = {"--parts", "--tango-dir", "--jobs", "--report", "--help", "--version"};

[[noreturn]] void refuse(const std::string& path, const YAML::Mark& at, const std::string& what)
{
    // A node made up by the library (no such key at all) has no place.
    throw UsageError{placeOf(path, std::max(at.line, 0) + 1, std::max(at.column, 0) + 1) + what};
}

bool partsOnly(const std::string& key)
{
    return std::find(std::begin(kPartsOnlyKeys), std::end(kPartsOnlyKeys), key)
        != std::end(kPartsOnlyKeys);
}

std::vector<PartKey> keysOf(const std::string& path, const YAML::Node& map, const char* what)
{
    if (!map.IsMap())
        refuse(path, map.Mark(), std::string(what) + " deve ser um mapa de chaves e valores");
    std::vector<PartKey> keys;
    for (const auto& item : map) {
        const YAML::Node& k = item.first;
        const YAML::Node& v = item.second;
        if (!k.IsScalar())
            refuse(path, k.Mark(), "a chave deve ser um nome de opção");
        const GenOption* option = partsOnly(k.Scalar()) ? nullptr : optionNamed("--" + k.Scalar());
        if (!option && !partsOnly(k.Scalar()))
            refuse(path, k.Mark(), "chave desconhecida '" + k.Scalar() + "'");
        // An alias ("nx") stands for its option, so a part's "nx" wins over
        // the defaults' "n".
        const std::string key = option ? std::string(option->name).substr(2) : k.Scalar();
        if (std::find(std::begin(kNotForAPart), std::end(kNotForAPart), "--" + key)
            != std::end(kNotForAPart))
            refuse(path, k.Mark(), "a opção '" + key + "' não vale dentro de um arquivo de peças");
        for (const PartKey& seen : keys)
            if (seen.key == key)
                refuse(path, k.Mark(), "a chave '" + key + "' aparece duas vezes");
        if (!v.IsScalar())
            refuse(path, v.IsNull() ? k.Mark() : v.Mark(),
                   "a chave '" + key + "' precisa de um valor, como na linha de comando");
        std::string value = v.Scalar();
        if (option && !option->valueName && value != "true" && value != "false")
            refuse(path, v.Mark(), "a chave '" + key + "' leva true ou false, não '" + value + "'");
        keys.push_back({key, std::move(value), v.Mark().line + 1, v.Mark().column + 1});
    }
    return keys;
}

} // namespace

const PartKey* PartEntry::find(const std::string& key) const
{
    for (const PartKey& k : keys)
        if (k.key == key)
            return &k;
    return nullptr;
}

std::string placeOf(const std::string& path, int line, int column)
{
    return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

PartsFile readPartsFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw UsageError{"não foi possível ler o arquivo de peças \"" + path + "\""};
    std::stringstream text;
    text << in.rdbuf();

    PartsFile file;
    file.path = path;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    file.folder = folder.empty() ? "." : folder.string();

    YAML::Node root;
    try {
        root = YAML::Load(text.str());
    } catch (const YAML::Exception& e) {
        refuse(path, e.mark, "erro de sintaxe YAML");
    }
    if (!root.IsMap())
        refuse(path, root.Mark(),
               "o arquivo de peças deve ter a lista parts: (e, se quiser, defaults:)");
    std::vector<PartKey> defaults;
    YAML::Node parts;
    for (const auto& item : root) {
        const std::string key = item.first.IsScalar() ? item.first.Scalar() : "";
        if (key == "defaults")
            defaults = keysOf(path, item.second, "defaults:");
        else if (key == "parts")
            parts = item.second;
        else
            refuse(path, item.first.Mark(),
                   "chave desconhecida '" + key + "' (o arquivo tem defaults: e parts:)");
    }
    if (!parts || !parts.IsSequence() || parts.size() == 0)
        refuse(path, parts ? parts.Mark() : root.Mark(), "parts: deve ser uma lista de peças");
    for (const YAML::Node& node : parts) {
        PartEntry part;
        part.line = node.Mark().line + 1;
        part.keys = defaults;
        for (PartKey& own : keysOf(path, node, "cada peça")) {
            auto same = std::find_if(part.keys.begin(), part.keys.end(),
                                     [&](const PartKey& k) { return k.key == own.key; });
            if (same != part.keys.end())
                *same = std::move(own);
            else
                part.keys.push_back(std::move(own));
        }
        if (const PartKey* name = part.find("name"))
            part.name = name->value;
        file.parts.push_back(std::move(part));
    }
    return file;
}

} // namespace ferrolay::cli
