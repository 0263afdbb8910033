/*
 * Declares the shared set of OpenGL and GLX extension function pointers and the two functions that
 * reach it. GPUCaps::LoadExtension looks names up with GetProcAddress and stores the results
 * through GL(). Drawing code then calls through the same table after testing a slot for null, as
 * ResetGLState does with glActiveTextureARB.
 */
#pragma once
// The process-wide table of extension entry points, resolved through
// glXGetProcAddressARB; an entry stays null while its extension is absent.

#include <GL/gl.h>
#include <GL/glext.h>

namespace Tavro::GPU {

using GLFunction = void (*)();

// LoadExtension reaches the members by byte offset and stores a GLFunction in them, so the members
// must stay plain function pointers in a standard-layout struct. A member's name must equal the
// driver's symbol, because the table macro in GPUCaps.cpp makes the lookup string from it.
struct sGLEntryPoints {
  PFNGLBLENDCOLOREXTPROC glBlendColorEXT = nullptr;
  PFNGLBLENDEQUATIONEXTPROC glBlendEquationEXT = nullptr;
  PFNGLSECONDARYCOLORPOINTEREXTPROC glSecondaryColorPointerEXT = nullptr;
  PFNGLSECONDARYCOLOR3FEXTPROC glSecondaryColor3fEXT = nullptr;
  PFNGLSECONDARYCOLOR3FVEXTPROC glSecondaryColor3fvEXT = nullptr;
  PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
  PFNGLMULTITEXCOORD1FARBPROC glMultiTexCoord1fARB = nullptr;
  PFNGLMULTITEXCOORD1FVARBPROC glMultiTexCoord1fvARB = nullptr;
  PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
  PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB = nullptr;
  PFNGLMULTITEXCOORD3FARBPROC glMultiTexCoord3fARB = nullptr;
  PFNGLMULTITEXCOORD3FVARBPROC glMultiTexCoord3fvARB = nullptr;
  PFNGLMULTITEXCOORD4FARBPROC glMultiTexCoord4fARB = nullptr;
  PFNGLMULTITEXCOORD4FVARBPROC glMultiTexCoord4fvARB = nullptr;
  PFNGLCOMPRESSEDTEXIMAGE3DARBPROC glCompressedTexImage3DARB = nullptr;
  PFNGLCOMPRESSEDTEXIMAGE2DARBPROC glCompressedTexImage2DARB = nullptr;
  PFNGLCOMPRESSEDTEXIMAGE1DARBPROC glCompressedTexImage1DARB = nullptr;
  PFNGLCOMPRESSEDTEXSUBIMAGE3DARBPROC glCompressedTexSubImage3DARB = nullptr;
  PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC glCompressedTexSubImage2DARB = nullptr;
  PFNGLCOMPRESSEDTEXSUBIMAGE1DARBPROC glCompressedTexSubImage1DARB = nullptr;
  PFNGLGETCOMPRESSEDTEXIMAGEARBPROC glGetCompressedTexImageARB = nullptr;
  // From here on the slots have the bare GLFunction type, so a caller must cast a slot to the real
  // signature before calling it.
  GLFunction glCombinerParameterfvNV = nullptr;
  GLFunction glCombinerParameterivNV = nullptr;
  GLFunction glCombinerParameterfNV = nullptr;
  GLFunction glCombinerParameteriNV = nullptr;
  GLFunction glCombinerInputNV = nullptr;
  GLFunction glCombinerOutputNV = nullptr;
  GLFunction glFinalCombinerInputNV = nullptr;
  GLFunction glGetCombinerInputParameterfvNV = nullptr;
  GLFunction glGetCombinerInputParameterivNV = nullptr;
  GLFunction glGetCombinerOutputParameterfvNV = nullptr;
  GLFunction glGetCombinerOutputParameterivNV = nullptr;
  GLFunction glGetFinalCombinerInputParameterfvNV = nullptr;
  GLFunction glGetFinalCombinerInputParameterivNV = nullptr;
  GLFunction glXGetVideoSyncSGI = nullptr;
  GLFunction glXWaitVideoSyncSGI = nullptr;
  // void (Display*, GLXDrawable, int)
  GLFunction glXSwapIntervalEXT = nullptr;
  // int (unsigned int)
  GLFunction glXSwapIntervalMESA = nullptr;
};

// The reference is mutable and shared: what probing one screen stores here is also what widgets on
// another screen call.
sGLEntryPoints& GL();

// The driver's entry point of that name; null when the loader itself is
// missing or the name unknown.
GLFunction GetProcAddress(const char* name);

}  // namespace Tavro::GPU
