/* libhoverly: the replay tips of Vantrix for file managers, as a plain C
 * interface. Every call catches its own failures; nothing is thrown or
 * long-jumped across it. Texts are NUL-terminated UTF-8; texts handed out
 * are freed with hoverly_free. */
#ifndef HOVERLY_H
#define HOVERLY_H

#ifdef __cplusplus
extern "C" {
#endif

#define HOVERLY_API_VERSION 1

#if defined(HOVERLY_BUILDING) && defined(__GNUC__)
#define HOVERLY_API __attribute__((visibility("default")))
#else
#define HOVERLY_API
#endif

typedef struct hoverly_context hoverly_context;

/* The results of hoverly_tip and hoverly_post_page. */
enum hoverly_result {
    HOVERLY_TIP = 0,    /* a text was made */
    HOVERLY_NO_TIP = 1, /* the file is not a replay Vantrix knows */
    HOVERLY_ERROR = 2   /* the file cannot be read, or a bad argument */
};

/* HOVERLY_API_VERSION of the library. */
HOVERLY_API int hoverly_api_version(void);

/* A context with its own game catalogue; NULL when out of memory. */
HOVERLY_API hoverly_context* hoverly_open(void);
HOVERLY_API void hoverly_close(hoverly_context* context);

/* The tip of the replay at path (CR LF line breaks) into *text. */
HOVERLY_API int hoverly_tip(hoverly_context* context, const char* path, char** text);

/* The community address where the replay at path is posted: site (no
 * trailing "/"), "/community/" and the page of the replay's game. A NULL
 * path means the file of the last successful tip. */
HOVERLY_API int hoverly_post_page(hoverly_context* context, const char* path, const char* site, char** url);

/* The file of the last successful tip (borrowed; "" before the first). */
HOVERLY_API const char* hoverly_last_tip_file(const hoverly_context* context);

HOVERLY_API void hoverly_free(char* text);

#ifdef __cplusplus
}
#endif

#endif
