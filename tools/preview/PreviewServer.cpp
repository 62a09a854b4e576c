// The preview server. The HTTP is cpp-httplib's; this file only routes. One
// thread watches the folder and compiles, the library's pool answers, and a
// third waits for the signal that stops them all.
#include "tools/preview/PreviewServer.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "tools/bookc/BookCompiler.h"
#include "tools/preview/FolderWatch.h"
#include "tools/preview/PreviewBook.h"
#include "tools/preview/PreviewPages.h"
#include "tools/preview/PreviewSite.h"
#include "tools/preview/SiteFiles.h"

namespace {

constexpr int LongPollSeconds = 25;  // a waiting page asks again after this; below browsers' own limits

void NoStore(httplib::Response& response) { response.set_header("Cache-Control", "no-store"); }

void Report(const PreviewBuild& build, const std::string& folder) {
  if (build.good) {
    printf("tessaly preview: %s compiled (generation %llu, %zu bytes)\n", folder.c_str(),
           static_cast<unsigned long long>(build.generation), build.image.size());
  } else {
    for (const PreviewFault& fault : build.faults) {
      if (fault.file.empty()) {
        printf("%s\n", fault.message.c_str());
      } else {
        printf("%s:%d: %s\n", fault.file.c_str(), fault.line, fault.message.c_str());
      }
    }
    printf("tessaly preview: %zu fault%s in %s (generation %llu); serving the fault list\n", build.faults.size(),
           build.faults.size() == 1 ? "" : "s", folder.c_str(), static_cast<unsigned long long>(build.generation));
  }
  fflush(stdout);
}

// Compiles the folder, makes the book's site again when what defines it
// changed, and publishes the two together: the page reloads once its
// pictures, sounds and names are there. A site that cannot be made is a
// fault of the book's tables, in the fault list; while the book has faults
// of its own these say it (the compiler reads the same tables).
bool Update(PreviewBook& book, PreviewSite& site) {
  std::shared_ptr<PreviewBuild> build = book.Compile();
  const std::string problem = site.Refresh(build->source, build->image);
  if (!problem.empty() && build->good) {
    build->good = false;
    build->image.clear();
    build->faults.push_back({"", 0, problem, -1});
  }
  build->site = site.Count();
  return book.Publish(std::move(build));
}

void ServeImage(PreviewBook& book, httplib::Response& response) {
  const std::shared_ptr<const PreviewBuild> build = book.Current();
  NoStore(response);
  response.set_header("X-Tessaly-Generation", std::to_string(build->generation));
  if (!build->good) {
    // The old book is not served while the folder has faults: the page shows these instead.
    response.status = 409;
    response.set_content(StatusJson(*build), "application/json");
    return;
  }
  response.set_content(reinterpret_cast<const char*>(build->image.data()), build->image.size(),
                       "application/octet-stream");
}

void ServeChanges(PreviewBook& book, const httplib::Request& request, httplib::Response& response) {
  uint64_t after = book.Current()->generation;
  if (request.has_param("after")) after = strtoull(request.get_param_value("after").c_str(), nullptr, 10);
  const std::shared_ptr<const PreviewBuild> build = book.WaitPast(after, std::chrono::seconds(LongPollSeconds));
  NoStore(response);
  response.set_content(StatusJson(*build), "application/json");
}

void ServeSite(const std::string& site, const httplib::Request& request, httplib::Response& response) {
  NoStore(response);
  std::error_code code;
  if (!std::filesystem::is_directory(site, code)) {
    // No site yet (it is made once book.ini can be read): the page is the fault list, which goes on to the
    // book by itself once there is one.
    if (request.path == "/" || request.path == "/index.html") {
      response.set_redirect("/preview/faults.html");
    } else {
      response.status = 404;
      response.set_content("no site yet: see /preview/faults.html\n", "text/plain");
    }
    return;
  }
  const SiteFile file = FindSiteFile(site, request.path);
  if (file.status != 200) {
    response.status = file.status;
    response.set_content(file.status == 403 ? "outside the site\n" : "not found\n", "text/plain");
    return;
  }
  std::ifstream in(file.path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  response.set_content(std::move(bytes), file.type);
}

void Route(httplib::Server& server, PreviewBook& book, const std::string& site) {
  server.Get("/preview/status", [&](const httplib::Request&, httplib::Response& response) {
    NoStore(response);
    response.set_content(StatusJson(*book.Current()), "application/json");
  });
  server.Get("/preview/changes", [&](const httplib::Request& request, httplib::Response& response) {
    ServeChanges(book, request, response);
  });
  server.Get("/preview/faults.html", [&](const httplib::Request&, httplib::Response& response) {
    NoStore(response);
    response.set_content(FaultPageHtml(*book.Current()), "text/html; charset=utf-8");
  });
  server.Get(R"(/preview/paragraph/(\d{1,6}))", [&](const httplib::Request& request, httplib::Response& response) {
    NoStore(response);
    const std::string page = ParagraphPageHtml(*book.Current(), std::stoi(request.matches[1].str()));
    if (page.empty()) {
      response.status = 404;
      response.set_content("no such paragraph in the book's text\n", "text/plain");
    } else {
      response.set_content(page, "text/html; charset=utf-8");
    }
  });
  server.Get(PreviewImagePath,
             [&](const httplib::Request&, httplib::Response& response) { ServeImage(book, response); });
  server.Get(R"(/.*)",
             [&](const httplib::Request& request, httplib::Response& response) { ServeSite(site, request, response); });
}

}  // namespace

int RunPreviewServer(const PreviewOptions& options) {
  // The signals that stop the server wait for one thread; every other
  // thread, the library's pool too, starts with them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  PreviewSite site({options.folder, options.site, options.kit, options.version});
  const std::string refused = site.Open();
  if (!refused.empty()) {
    fprintf(stderr, "tessaly preview: %s\n", refused.c_str());
    return 2;
  }
  // Watching before the first compile, so that no save falls between them.
  FolderWatch watch(options.folder, options.poll);
  PreviewBook book(options.folder);
  Update(book, site);
  Report(*book.Current(), options.folder);

  const std::string root = site.Root();  // the routes keep a reference to it
  httplib::Server server;
  Route(server, book, root);
  const int port =
      options.port == 0
          ? server.bind_to_any_port("127.0.0.1")
          : (server.bind_to_port("127.0.0.1", static_cast<int>(options.port)) ? static_cast<int>(options.port) : -1);
  if (port <= 0) {
    fprintf(stderr,
            "tessaly preview: cannot listen on 127.0.0.1:%ld (taken? choose another with --port N, 0 for any)\n",
            options.port);
    return 2;
  }

  std::atomic<bool> stop{false};
  printf("tessaly preview: serving http://127.0.0.1:%d/ (site %s; watching %s by %s; Ctrl+C stops)\n", port,
         root.c_str(), options.folder.c_str(), watch.Mode());
  fflush(stdout);
  std::thread watcher([&] {
    while (watch.WaitForChange(stop)) {
      if (Update(book, site)) Report(*book.Current(), options.folder);
    }
  });
  std::thread stopper([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    stop = true;
    book.Stop();
    server.stop();
  });
  server.listen_after_bind();
  // The server ended on its own: wake the signal thread so it can be joined.
  if (!stop) kill(getpid(), SIGTERM);
  stopper.join();
  watcher.join();
  return 0;
}
