// The plain launcher picture, embedded in the minimal Xlib program.
    .section .rodata.minimal_picture,"a"
    .globl minimal_picture_begin
minimal_picture_begin:
    .incbin "menu_normal.bmp"
    .globl minimal_picture_end
minimal_picture_end:
    .section .note.GNU-stack,"",@progbits
