// Addresses split into the five components of RFC 3986 and resolved against
// a base. Nothing is decoded or normalised, and dot segments are kept.
#pragma once

#include <string>
#include <string_view>

namespace lumora {

// An empty component stands for an absent one.
struct TLumoraUrl {
  std::string Url;        // the parsed text, or the text Build assembled
  std::string Scheme;     // without its colon
  std::string Authority;  // without the leading "//"
  std::string Path;
  std::string Query;     // without "?"
  std::string Fragment;  // without "#"

  static TLumoraUrl Parse(std::string_view text);
  static TLumoraUrl Build(std::string_view scheme, std::string_view authority,
                          std::string_view path, std::string_view query, std::string_view fragment);

  bool HasScheme() const { return !Scheme.empty(); }
  bool HasAuthority() const { return !Authority.empty(); }
  bool HasPath() const { return !Path.empty(); }
  bool HasQuery() const { return !Query.empty(); }
};

bool IsUrlSchemeChar(char c);
bool IsAbsoluteUrlPath(std::string_view path);
// The path up to and including its last "/", or "." when it has none.
std::string UrlDirectory(std::string_view path);
std::string JoinUrlPath(std::string_view directory, std::string_view name);
std::string MergeUrlPath(std::string_view basePath, std::string_view referencePath);
TLumoraUrl ResolveUrl(const TLumoraUrl& base, const TLumoraUrl& reference);

}  // namespace lumora
