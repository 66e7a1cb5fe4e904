/* A plug-in for the host's tests, in plain C. Each call it gets is appended
 * to "<its own file>.calls", one line a call. Compile definitions make the
 * variants:
 *   TP_DORRIT           the hot-key plug-in's entries instead of StatChng
 *   TP_NO_STATCHNG      no status-change entry
 *   TP_NO_CLOSING       (Dorrit) no OptionsClosing
 *   TP_NO_INIT          no InitPlugin
 *   TP_VERSION=n        the interface version it says it was built for
 *   TP_NO_VERSION       no version export
 *   TP_PAGES=n          pages InitPlugin asks for (default 1)
 *   TP_INIT_FAILS       InitPlugin reports an error
 *   TP_CRASH_INIT       InitPlugin takes the process down
 *   TP_CRASH_CALL       StatChng takes the process down
 *   TP_BAD_INDEX        statuses and a description the host must ignore
 *   TP_LONG_TEXT        a 100,000-character status
 *   TP_WAIT_MS=n        StatChng waits n ms through the host (twice)
 *   TP_HOTKEY=word      InitPlugin asks for a hot key */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "plugins/VantrixPlugin.h"

#ifndef TP_VERSION
#define TP_VERSION VX_PLUGIN_INTERFACE_VERSION
#endif
#ifndef TP_PAGES
#define TP_PAGES 1
#endif

static VxHost* g_host;
static uint8_t g_index;

static void logCall(const char* format, ...) __attribute__((format(printf, 1, 2)));

static void logCall(const char* format, ...) {
    Dl_info info;
    if (dladdr((void*)&logCall, &info) == 0 || info.dli_fname == NULL) return;
    char path[4096];
    snprintf(path, sizeof path, "%s.calls", info.dli_fname);
    FILE* f = fopen(path, "a");
    if (f == NULL) return;
    va_list args;
    va_start(args, format);
    vfprintf(f, format, args);
    va_end(args);
    fputc('\n', f);
    fclose(f);
}

#ifndef TP_NO_VERSION
uint32_t VxPluginInterfaceVersion(void) {
    return TP_VERSION;
}
#endif

#ifndef TP_NO_INIT
void InitPlugin(VxHost* host, uint8_t index) {
    g_host = host;
    g_index = index;
    host->pluginByte = index;
    logCall("InitPlugin %u size=%u version=%u", (unsigned)index, (unsigned)host->api->size,
            (unsigned)host->api->version);
#ifdef TP_CRASH_INIT
    raise(SIGSEGV);
#endif
#ifdef TP_BAD_INDEX
    host->api->setDescription(host, "description before any page");
#endif
    for (int i = 0; i < TP_PAGES; ++i) {
        char caption[64];
        snprintf(caption, sizeof caption, "Test page %d\r\n(index %u)", i + 1, (unsigned)index);
        VxPage* page = host->api->addPage(host, caption);
        logCall("addPage %d -> %s", i + 1, page != NULL ? "page" : "none");
        if (page != NULL) {
            host->api->setTabCaption(host, page, "Plugin - Test");
            host->api->setTabIcon(host, page, 30);
        }
    }
    if (TP_PAGES > 0) host->api->setDescription(host, "A plug-in for tests.\r\n<b>plain</b> text");
    host->api->setStatus(host, "Current Status: Ready", index, 32768);
#ifdef TP_BAD_INDEX
    host->api->setStatus(host, "index 200", 200, 255);
    host->api->setStatus(host, "index 4", 4, 255);
    host->api->setStatus(host, "no such page", (uint8_t)(index + 1), 255);
#endif
#ifdef TP_LONG_TEXT
    {
        char* text = malloc(100001);
        memset(text, 'x', 100000);
        memcpy(text, "Current Status: ", 16);
        text[99999] = 'y';
        text[100000] = 0;
        host->api->setStatus(host, text, index, 8421504);
        free(text);
    }
#endif
#ifdef TP_HOTKEY
    {
        char word[16];
        snprintf(word, sizeof word, "%d", TP_HOTKEY);
        logCall("registerHotKey %s -> %d", word, (int)host->api->registerHotKey(host, word));
    }
#endif
#ifdef TP_INIT_FAILS
    host->api->message(host, 2, "the test plug-in refuses to start");
#endif
}
#endif

#if !defined(TP_DORRIT) && !defined(TP_NO_STATCHNG)
void StatChng(uint8_t startRecording, uint8_t stopAndSave, const char* replayPath) {
    logCall("StatChng %u %u %s", (unsigned)startRecording, (unsigned)stopAndSave, replayPath);
#ifdef TP_CRASH_CALL
    raise(SIGSEGV);
#endif
#ifdef TP_WAIT_MS
    g_host->api->wait(g_host, TP_WAIT_MS);
    logCall("waited %s", replayPath);
    g_host->api->wait(g_host, TP_WAIT_MS);
#endif
    char status[128];
    snprintf(status, sizeof status, "Current Status: %s", stopAndSave ? "Saved" : "Recording...");
    g_host->api->setStatus(g_host, status, g_index, stopAndSave ? 32768 : 8421504);
    logCall("done %s", replayPath);
}
#endif

#ifdef TP_DORRIT
void HotKey(const VxHotKeyMessage* message) {
    logCall("HotKey id=%u message=%u keys=%u", (unsigned)message->id, (unsigned)message->message,
            (unsigned)message->modifiersAndKey);
    g_host->api->setStatus(g_host, "Current Status: hot key", g_index, 32768);
}

#ifndef TP_NO_CLOSING
void OptionsClosing(uintptr_t optionsWindow, uintptr_t sender) {
    (void)optionsWindow;
    (void)sender;
    logCall("OptionsClosing");
}
#endif
#endif
