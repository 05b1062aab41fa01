<stylesheet version="1.0" xmlns="http://www.w3.org/1999/XSL/Transform"
            xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:o="urn:o">
  <!-- An unprefixed name is in no namespace, whatever the default namespace:
       it names an environment variable. -->
  <output method="text"/>
  <template match="/">
    <value-of select="concat('[', system-property('version'), ']')"/>
    <value-of select="concat('[', system-property('xsl:version'), ']')"/>
    <value-of select="concat('[', system-property('KELTO_PROBE'), ']')"/>
    <o:out xmlns="urn:other">
      <xsl:value-of select="concat('[', system-property('KELTO_PROBE'), ']')"/>
    </o:out>
  </template>
</stylesheet>
