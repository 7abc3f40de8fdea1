#include "engine/log/Log.h"
#include "engine/storage/WebFiles.h"

#include <gtest/gtest.h>

namespace WebFiles = Engine::WebFiles;

// The copies to IndexedDB, with the browser's reports of their ends given by hand.
TEST(WebFiles, CommitsDuringACopyAreFoldedIntoOneMoreCopyAfterIt)
{
    // The files are the process's: mounted by an earlier run of this test, and copies begun by the
    // commits of other tests end here.
    if (!WebFiles::IsMounted())
    {
        bool ready = false;
        bool mounted = false;
        WebFiles::Mount("unused", [&](bool ok) { ready = true, mounted = ok; });
        ASSERT_TRUE(ready);
        EXPECT_TRUE(mounted);
    }
    EXPECT_TRUE(WebFiles::IsMounted());
    while (WebFiles::IsSyncing())
        KestruneWebFilesSynced(1);

    const int started = WebFiles::SyncsStarted();
    WebFiles::Sync();
    EXPECT_EQ(WebFiles::SyncsStarted(), started + 1);
    EXPECT_TRUE(WebFiles::IsSyncing());
    WebFiles::Sync();
    WebFiles::Sync();
    EXPECT_EQ(WebFiles::SyncsStarted(), started + 1) << "one copy at a time";
    KestruneWebFilesSynced(1);
    EXPECT_EQ(WebFiles::SyncsStarted(), started + 2) << "the commits made meanwhile are copied next";

    Engine::LogCapture log;
    const int failed = WebFiles::SyncsFailed();
    KestruneWebFilesSynced(0);
    EXPECT_EQ(WebFiles::SyncsFailed(), failed + 1);
    EXPECT_TRUE(log.Contains("a copy to the browser's IndexedDB failed", Engine::LogLevel::Warning));
    EXPECT_EQ(WebFiles::SyncsStarted(), started + 2) << "nothing was waiting";
    WebFiles::Sync();
    EXPECT_EQ(WebFiles::SyncsStarted(), started + 3) << "the next commit tries again";
    KestruneWebFilesSynced(1);
    EXPECT_FALSE(WebFiles::IsSyncing());

    log.Clear();
    WebFiles::Mount("again", [](bool) { FAIL() << "a second mount is refused"; });
    EXPECT_TRUE(log.Contains("mounted already", Engine::LogLevel::Warning));
}
