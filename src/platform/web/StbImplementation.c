/* StbImplementation.c -- the stb image, image writer and TrueType implementations for the
 * browser build (the desktop build links Debian's libstb, which holds them natively only). */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
