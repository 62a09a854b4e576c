// The web site tessaly preview serves. One given with --site is served as it
// is. Otherwise it is the book's own site, made from the reader kit (as
// tessaly ship makes it) in the book's cache folder, which outlives the
// preview so that a book whose tables did not change starts at once; it is
// made again when what defines it changes (pictures.tsv, sounds.tsv,
// vocabulary.tsv, the names in book.ini, the kit), never for a text save.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bookc/BookSource.h"

struct PreviewSiteOptions {
  std::string book;           // the book folder
  std::string fixed;          // --site: served as it is, never made
  std::filesystem::path kit;  // the reader kit, when not fixed
  std::string version;        // the reader's version, for the site's page
};

class PreviewSite {
 public:
  explicit PreviewSite(PreviewSiteOptions options) : options_(std::move(options)) {}
  ~PreviewSite();
  PreviewSite(const PreviewSite&) = delete;
  PreviewSite& operator=(const PreviewSite&) = delete;

  // Finds or makes the book's cache folder ($XDG_CACHE_HOME/tessaly/preview
  // or ~/.cache/tessaly/preview, else one in the temp folder) and takes it
  // for this preview. "" when done, else why not.
  std::string Open();
  // The folder served. Its contents are exchanged whole when a new site is made.
  std::string Root() const;
  // Moves on each time a new site is in place, so that the page reloads.
  uint64_t Count() const { return count_; }

  // Makes the site again when its tables, names or kit changed since the
  // last one. "" when the site is current, else the problem, which stays
  // until they change again (the book's tables are not made twice the same
  // way). `image` is the book image the site carries, empty while the book
  // has faults: the server answers for the image in any case.
  std::string Refresh(const BookSource& source, const std::vector<unsigned char>& image);

 private:
  std::string Stamp(const std::string& names) const;
  std::string Make(const std::string& names, const std::vector<unsigned char>& image);

  PreviewSiteOptions options_;
  std::filesystem::path folder_;  // the cache folder: site/, site.stamp, lock
  bool temporary_ = false;        // folder_ is this preview's own and goes with it
  int lock_ = -1;
  std::string builtStamp_, failedStamp_, failure_;
  uint64_t count_ = 0;
};
