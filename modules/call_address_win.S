/* QuenloCallAddress(address, a1 ... a10): see call_address.h.
   cdecl on i686 Windows: address at 8(%ebp), a1 at 12(%ebp) ... a10 at 48(%ebp). */
        .text
        .globl  _QuenloCallAddress
        .def    _QuenloCallAddress; .scl 2; .type 32; .endef
_QuenloCallAddress:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        /* 16-byte aligned at the call: 8 bytes of padding plus 40 bytes of arguments. */
        andl    $-16, %esp
        subl    $8, %esp
        pushl   48(%ebp)
        pushl   44(%ebp)
        pushl   40(%ebp)
        pushl   36(%ebp)
        pushl   32(%ebp)
        pushl   28(%ebp)
        pushl   24(%ebp)
        pushl   20(%ebp)
        pushl   16(%ebp)
        pushl   12(%ebp)
        movl    8(%ebp), %eax
        call    *%eax
        /* Whatever the callee removed, the stack pointer comes back from the frame. */
        leal    -12(%ebp), %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret
