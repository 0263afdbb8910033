# The view draws through OpenGL 1.x over GLX on the X11 connection that Qt's
# platform native interface hands over.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(X11 REQUIRED)
target_link_libraries(${dir} PUBLIC OpenGL::GL OpenGL::GLX X11::X11)
