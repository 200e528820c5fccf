/* The call into the image library that prints the logo template.
 *
 * The library is the file LibImage2.so (Windows: LibImage2.dll) in the
 * program's folder; its entry "somenumber" has the plain C calling
 * convention of the platform (64-bit Windows has only one) and this type.
 * A library written for the program includes this header and defines
 *
 *     NT_LIBIMAGE2_EXPORT void somenumber(<the arguments below>);
 *
 * Texts are NUL-terminated 8-bit texts in the printer's code page; an empty
 * text arrives as a null pointer. `text` is the receipt, lines separated by
 * CR LF. The library may store a malloc()ed wide text in *result; the
 * program ignores it and releases it with free(), so on Windows both must
 * use the same C runtime (msvcrt.dll for MinGW builds). The library is
 * never unloaded while the program runs.
 *
 * A library may also define the entry "somenumber_job": the same values
 * after four more results, and nothing printed. It renders the page that
 * "somenumber" would print and hands it back, so the program prints it in
 * turn with its other receipts, through a spooler fault too. On success it
 * returns 1 and stores malloc()ed copies, which the program releases with
 * free(): in *printer the name of the printer the page is for, UTF-8 and
 * NUL-terminated ("" for the spooler's default printer), and in *job the
 * job's *job_size bytes. On failure it returns 0, stores no printer and no
 * job, and may say why in *result. The program uses "somenumber" only when
 * a library lacks this entry. */
#ifndef NT_LIBIMAGE2_ABI_H
#define NT_LIBIMAGE2_ABI_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void nt_somenumber_fn(wchar_t** result,
                              const char* logo_path,
                              const char* text,
                              int32_t print_cycle,          /* 80 or 81 */
                              unsigned char auto_rollback,  /* 0 or 1 */
                              const char* nama_toko,
                              const char* alamat_line1,
                              const char* alamat_line2,
                              const char* nama_kota,
                              const char* tanggal,
                              const char* kode);

typedef int nt_somenumber_job_fn(wchar_t** result,
                                 char** printer,
                                 char** job,
                                 size_t* job_size,
                                 const char* logo_path,
                                 const char* text,
                                 int32_t print_cycle,
                                 unsigned char auto_rollback,
                                 const char* nama_toko,
                                 const char* alamat_line1,
                                 const char* alamat_line2,
                                 const char* nama_kota,
                                 const char* tanggal,
                                 const char* kode);

#ifdef __cplusplus
}
#endif

#define NT_LIBIMAGE2_ENTRY "somenumber"
#define NT_LIBIMAGE2_JOB_ENTRY "somenumber_job"
#ifdef _WIN32
#define NT_LIBIMAGE2_FILE "LibImage2.dll"
/* A DLL that names its exports exports nothing else. */
#define NT_LIBIMAGE2_EXPORT __declspec(dllexport)
#else
#define NT_LIBIMAGE2_FILE "LibImage2.so"
#define NT_LIBIMAGE2_EXPORT __attribute__((visibility("default")))
#endif

#endif
