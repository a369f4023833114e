/*
 * Cuts an address into its components, puts components back together, and resolves a reference
 * against a base. Parse keeps the given text in Url, whereas Build assembles Url from the parts it
 * is handed. ResolveUrl works on two parsed addresses, takes each missing leading component from
 * the base, and goes through Build unless the reference has its own scheme. The path helpers are
 * plain text joins that it uses for relative paths.
 */
#include "render/foundation/Url.h"

#include <algorithm>

namespace lumora {

namespace {

// Splits off what follows the first `mark`, shortening `rest` to before it.
std::string TakeAfter(std::string_view& rest, char mark) {
  size_t at = rest.find(mark);
  if (at == std::string_view::npos) return std::string();
  std::string tail(rest.substr(at + 1));
  rest = rest.substr(0, at);
  return tail;
}

}  // namespace

bool IsUrlSchemeChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.';
}

TLumoraUrl TLumoraUrl::Parse(std::string_view text) {
  TLumoraUrl url;
  url.Url = std::string(text);
  std::string_view rest = text;
  size_t colon = text.find(':');
  // A colon counts as the end of a scheme only if nothing but scheme characters stand before it,
  // so "a/b:c" stays a path.
  if (colon != std::string_view::npos && colon > 0 &&
      std::all_of(text.begin(), text.begin() + colon, IsUrlSchemeChar)) {
    url.Scheme = std::string(text.substr(0, colon));
    rest = text.substr(colon + 1);
  }
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    // With no delimiter the search gives npos, the largest size_t, and min turns it into the full
    // length.
    size_t end = std::min(rest.find_first_of("/?#"), rest.size());
    url.Authority = std::string(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  // The fragment must go first, because a "?" after "#" belongs to it: "/b?x#y?z" gives Fragment
  // "y?z", Query "x" and Path "/b".
  url.Fragment = TakeAfter(rest, '#');
  url.Query = TakeAfter(rest, '?');
  url.Path = std::string(rest);
  return url;
}

TLumoraUrl TLumoraUrl::Build(std::string_view scheme, std::string_view authority,
                             std::string_view path, std::string_view query,
                             std::string_view fragment) {
  TLumoraUrl url;
  url.Scheme = std::string(scheme);
  url.Authority = std::string(authority);
  url.Path = std::string(path);
  url.Query = std::string(query);
  url.Fragment = std::string(fragment);
  if (!scheme.empty()) url.Url.append(scheme).append(":");
  if (!authority.empty()) url.Url.append("//").append(authority);
  // No slash is put between authority and path; the caller supplies it.
  url.Url.append(path);
  if (!query.empty()) url.Url.append("?").append(query);
  if (!fragment.empty()) url.Url.append("#").append(fragment);
  return url;
}

bool IsAbsoluteUrlPath(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string UrlDirectory(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return std::string(path.substr(0, slash + 1));
}

std::string JoinUrlPath(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (!directory.empty() && !name.empty() && directory.back() != '/') joined.push_back('/');
  joined.append(name);
  return joined;
}

std::string MergeUrlPath(std::string_view basePath, std::string_view referencePath) {
  if (IsAbsoluteUrlPath(referencePath)) return std::string(referencePath);
  return JoinUrlPath(UrlDirectory(basePath), referencePath);
}

TLumoraUrl ResolveUrl(const TLumoraUrl& base, const TLumoraUrl& reference) {
  const TLumoraUrl& ref = reference;
  if (ref.HasScheme()) return ref;
  if (ref.HasAuthority())
    return TLumoraUrl::Build(base.Scheme, ref.Authority, ref.Path, ref.Query, ref.Fragment);
  // A reference such as "#top" stays on the base's path and query; the base's own fragment is
  // dropped.
  if (!ref.HasPath())
    return TLumoraUrl::Build(base.Scheme, base.Authority, base.Path,
                             ref.HasQuery() ? ref.Query : base.Query, ref.Fragment);
  if (IsAbsoluteUrlPath(ref.Path))
    return TLumoraUrl::Build(base.Scheme, base.Authority, ref.Path, ref.Query, ref.Fragment);
  std::string merged =
      base.HasAuthority() && !base.HasPath() ? "/" + ref.Path : MergeUrlPath(base.Path, ref.Path);
  return TLumoraUrl::Build(base.Scheme, base.Authority, merged, ref.Query, ref.Fragment);
}

}  // namespace lumora
