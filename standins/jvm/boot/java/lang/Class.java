package java.lang;

// A class block of the virtual machine is itself the Class object; it has no
// fields of its own here.
public final class Class<T> {
    private Class() {}
    public native String getName();
    public native Class<? super T> getSuperclass();
    public native boolean isInterface();
    public native boolean isArray();
    public native boolean isInstance(Object o);
    public boolean isEnum() { return getSuperclass() == Enum.class; }
    // The name without its package and enclosing classes; an array's
    // element name followed by "[]".
    public String getSimpleName() {
        String name = getName();
        if (isArray()) {
            int dims = 0;
            while (name.charAt(dims) == '[') dims++;
            String elem = name.substring(dims);
            switch (elem.charAt(0)) {
                case 'I': elem = "int"; break;
                case 'J': elem = "long"; break;
                case 'D': elem = "double"; break;
                case 'F': elem = "float"; break;
                case 'Z': elem = "boolean"; break;
                case 'B': elem = "byte"; break;
                case 'C': elem = "char"; break;
                case 'S': elem = "short"; break;
                default: elem = elem.substring(1, elem.length() - 1); elem = elem.substring(elem.lastIndexOf('.') + 1);
            }
            StringBuilder sb = new StringBuilder(elem.substring(elem.lastIndexOf('$') + 1));
            for (int i = 0; i < dims; i++) sb.append("[]");
            return sb.toString();
        }
        name = name.substring(name.lastIndexOf('.') + 1);
        int inner = name.lastIndexOf('$');
        if (inner < 0) return name;
        String rest = name.substring(inner + 1);
        int digits = 0;
        while (digits < rest.length() && Character.isDigit(rest.charAt(digits))) digits++;
        return rest.substring(digits);
    }
    public String getCanonicalName() { return getName().replace('$', '.'); }
    public T cast(Object o) {
        if (o != null && !isInstance(o)) throw new ClassCastException("Cannot cast " + o.getClass().getName() + " to " + getName());
        return (T) o;
    }
    public String toString() { return (isInterface() ? "interface " : "class ") + getName(); }

    // The class of that name ("pkg.Outer$Inner"), loaded, linked and
    // initialised; ClassNotFoundException when the class path has none.
    public static Class<?> forName(String name) throws ClassNotFoundException {
        return forName0(name, true, null);
    }
    // The same, initialised only when asked; the loader of the machine's
    // one class path is null.
    private static native Class<?> forName0(String name, boolean initialize, ClassLoader loader)
        throws ClassNotFoundException;

    // A new object made by the class's constructor without parameters.
    public T newInstance() throws InstantiationException, IllegalAccessException {
        return newInstance1(null, null);
    }
    // The same for code of the class caller (null: no access check beyond
    // public constructors and the class's own package).
    private native T newInstance1(Class<?> caller, ClassLoader loader)
        throws InstantiationException, IllegalAccessException;
}
