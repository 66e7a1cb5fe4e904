/* The binary interface between Vantrix and its plug-in libraries.
 *
 * Plain C, so plug-ins build against it with any compiler and without Qt.
 * Further host functions are only ever added at the end of VxHostApi; a
 * plug-in looks at `size` before calling one that came later than it knows.
 *
 * Texts are NUL-terminated UTF-8, borrowed for the duration of the call:
 * copy what you keep. Colours are 0x00BBGGRR. No exception or long jump may
 * cross the interface in either direction.
 *
 * A plug-in's InitPlugin fails when it reports an error through `message`
 * (kind 2) before it returns; the host then calls none of its entries again.
 */
#ifndef VANTRIX_PLUGIN_H
#define VANTRIX_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VX_PLUGIN_INTERFACE_VERSION 1

typedef struct VxPage VxPage; /* opaque page handle, owned by the host */
typedef struct VxHost VxHost;

typedef struct VxHotKeyMessage {
    uint32_t window, message, id, modifiersAndKey, time;
    int32_t x, y;
} VxHotKeyMessage;

typedef struct VxHostApi {
    uint32_t size;    /* sizeof(VxHostApi) as the host was built */
    uint32_t version; /* VX_PLUGIN_INTERFACE_VERSION of the host */
    uintptr_t (*mainWindow)(VxHost* host);                          /* X11 window id, or 0 */
    VxPage* (*addPage)(VxHost* host, const char* caption);          /* NULL when refused */
    void (*setDescription)(VxHost* host, const char* text);         /* last added page */
    void (*setStatus)(VxHost* host, const char* text, uint8_t index, uint32_t colourBgr);
    void (*setTabCaption)(VxHost* host, VxPage* page, const char* text);
    void (*setTabIcon)(VxHost* host, VxPage* page, int32_t icon);
    void (*wait)(VxHost* host, uint32_t milliseconds);              /* host keeps running */
    void (*message)(VxHost* host, int32_t kind, const char* text);  /* 0 info, 1 warning, 2 error */
    int32_t (*registerHotKey)(VxHost* host, const char* word);      /* id >= 3, or -1 */
    void (*unregisterHotKey)(VxHost* host, int32_t id);
} VxHostApi;

struct VxHost {
    const VxHostApi* api;
    uint8_t pluginByte; /* the plug-in's own; the host never reads it */
};

/* Exported by plug-ins with C linkage: */
uint32_t VxPluginInterfaceVersion(void);
void InitPlugin(VxHost* host, uint8_t index);
void StatChng(uint8_t startRecording, uint8_t stopAndSave, const char* replayPath); /* Pellor */
void HotKey(const VxHotKeyMessage* message);                                        /* Dorrit */
void OptionsClosing(uintptr_t optionsWindow, uintptr_t sender);                     /* Dorrit */

#ifdef __cplusplus
}
#endif

#endif /* VANTRIX_PLUGIN_H */
