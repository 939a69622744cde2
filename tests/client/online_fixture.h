#pragma once
// A windowless ClientApp that talks to a fake website over HTTPS on 127.0.0.1, for the online flow
// and the update offer. Frames run in real time (the website calls and a real server need it)
// until what a test waits for is seen, with a minute's patience for a loaded machine.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app_fixture.h"
#include "fake_website.h"
#include "website/http.h"

class OnlineFlow : public ::testing::Test {
protected:
    void SetUp() override {
        setTrustedCertificateFile(testing_support::LocalHttpServer::certificateFile());
        char pattern[] = "/tmp/vexmor-online-test-XXXXXX";
        folder = ::mkdtemp(pattern);
        std::filesystem::create_directories(folder / "game");
        site.addAccount({"ann@example.com", "hunter22", "Ann", ""});
        site.addAccount({"bob", "swordfish", "Bob", "424242"});
    }
    void TearDown() override {
        app.reset();
        setTrustedCertificateFile("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Options that reach only the fake website.
    Options options() const {
        Options o;
        o.api = site.baseUrl();
        return o;
    }

    // Any installation goes into the test's own game folder, never beside the test program.
    ClientApp& start(const Options& o) {
        app.reset();  // it stops every background job as it goes: before the new app starts any
        app = std::make_unique<TestApp>(o);
        (*app)->installOptions.gameFolder = folder / "game";
        (*app)->installOptions.tempFolder = folder;
        return **app;
    }
    ClientApp& start() { return start(options()); }
    ClientApp& a() { return **app; }

    // Runs frames until `done` holds; false when it did not within the time. With a step, every
    // frame counts that long whatever the clock says (sessions then time out quickly).
    bool runUntil(const std::function<bool()>& done, double seconds = 60.0, float step = 0.0f) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        auto last = Clock::now();
        while (Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(step > 0.0f ? 1 : 4));
            const auto now = Clock::now();
            const float measured = std::chrono::duration<float>(now - last).count();
            last = now;
            a().frameWith(InputFrame{}, step > 0.0f ? step : measured);
            if (done()) return true;
        }
        return false;
    }
    // Until the pending website call has been answered and read.
    bool settle() { return runUntil([&] { return a().pendingCallKind == WebsiteCallKind::None; }); }

    bool signIn(const std::string& login, const std::string& password) {
        a().openOnlineScreen();
        a().loginField = login;
        a().passwordField = password;
        a().onAction(ScreenAction::SignIn);
        return a().pendingCallKind == WebsiteCallKind::SignIn && settle();
    }

    testing_support::FakeWebsite site;
    std::filesystem::path folder;
    std::unique_ptr<TestApp> app;
};
