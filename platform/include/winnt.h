/* Language identifiers: the primary languages (LANG_*), their sublanguages
   (SUBLANG_*) and the well-known combined values. A language identifier is
   a 16-bit value, the primary language in its low ten bits and the
   sublanguage in the high six (MAKELANGID, in windef.h). Plain #defines with
   no C++ in them, so that the resource compiler's preprocessor reads it and
   a script can say LANGUAGE LANG_GERMAN, SUBLANG_GERMAN. */
#ifndef WINNT_H
#define WINNT_H

/* Primary languages */
#define LANG_NEUTRAL                0x00
#define LANG_INVARIANT              0x7f
#define LANG_ARABIC                 0x01
#define LANG_BULGARIAN              0x02
#define LANG_CATALAN                0x03
#define LANG_CHINESE                0x04
#define LANG_CZECH                  0x05
#define LANG_DANISH                 0x06
#define LANG_GERMAN                 0x07
#define LANG_GREEK                  0x08
#define LANG_ENGLISH                0x09
#define LANG_SPANISH                0x0a
#define LANG_FINNISH                0x0b
#define LANG_FRENCH                 0x0c
#define LANG_HEBREW                 0x0d
#define LANG_HUNGARIAN              0x0e
#define LANG_ICELANDIC              0x0f
#define LANG_ITALIAN                0x10
#define LANG_JAPANESE               0x11
#define LANG_KOREAN                 0x12
#define LANG_DUTCH                  0x13
#define LANG_NORWEGIAN              0x14
#define LANG_POLISH                 0x15
#define LANG_PORTUGUESE             0x16
#define LANG_ROMANIAN               0x18
#define LANG_RUSSIAN                0x19
#define LANG_CROATIAN               0x1a
#define LANG_SERBIAN                0x1a
#define LANG_SLOVAK                 0x1b
#define LANG_ALBANIAN               0x1c
#define LANG_SWEDISH                0x1d
#define LANG_THAI                   0x1e
#define LANG_TURKISH                0x1f
#define LANG_INDONESIAN             0x21
#define LANG_UKRAINIAN              0x22
#define LANG_BELARUSIAN             0x23
#define LANG_SLOVENIAN              0x24
#define LANG_ESTONIAN               0x25
#define LANG_LATVIAN                0x26
#define LANG_LITHUANIAN             0x27
#define LANG_VIETNAMESE             0x2a

/* Sublanguages that every primary language shares */
#define SUBLANG_NEUTRAL             0x00
#define SUBLANG_DEFAULT             0x01
#define SUBLANG_SYS_DEFAULT         0x02

/* Sublanguages of one primary language */
#define SUBLANG_CHINESE_TRADITIONAL 0x01
#define SUBLANG_CHINESE_SIMPLIFIED  0x02
#define SUBLANG_CHINESE_HONGKONG    0x03
#define SUBLANG_CHINESE_SINGAPORE   0x04
#define SUBLANG_DUTCH               0x01
#define SUBLANG_DUTCH_BELGIAN       0x02
#define SUBLANG_ENGLISH_US          0x01
#define SUBLANG_ENGLISH_UK          0x02
#define SUBLANG_ENGLISH_AUS         0x03
#define SUBLANG_ENGLISH_CAN         0x04
#define SUBLANG_ENGLISH_NZ          0x05
#define SUBLANG_ENGLISH_EIRE        0x06
#define SUBLANG_ENGLISH_SOUTH_AFRICA 0x07
#define SUBLANG_FRENCH              0x01
#define SUBLANG_FRENCH_BELGIAN      0x02
#define SUBLANG_FRENCH_CANADIAN     0x03
#define SUBLANG_FRENCH_SWISS        0x04
#define SUBLANG_FRENCH_LUXEMBOURG   0x05
#define SUBLANG_FRENCH_MONACO       0x06
#define SUBLANG_GERMAN              0x01
#define SUBLANG_GERMAN_SWISS        0x02
#define SUBLANG_GERMAN_AUSTRIAN     0x03
#define SUBLANG_GERMAN_LUXEMBOURG   0x04
#define SUBLANG_GERMAN_LIECHTENSTEIN 0x05
#define SUBLANG_ITALIAN             0x01
#define SUBLANG_ITALIAN_SWISS       0x02
#define SUBLANG_KOREAN              0x01
#define SUBLANG_NORWEGIAN_BOKMAL    0x01
#define SUBLANG_NORWEGIAN_NYNORSK   0x02
#define SUBLANG_PORTUGUESE_BRAZILIAN 0x01
#define SUBLANG_PORTUGUESE          0x02
#define SUBLANG_SPANISH             0x01
#define SUBLANG_SPANISH_MEXICAN     0x02
#define SUBLANG_SPANISH_MODERN      0x03
#define SUBLANG_SWEDISH             0x01
#define SUBLANG_SWEDISH_FINLAND     0x02

/* Combined identifiers with a meaning of their own */
#define LANG_SYSTEM_DEFAULT         0x0800
#define LANG_USER_DEFAULT           0x0400

#endif
